// The about window's layout: every place and size in twips, every colour as
// 0x00BBGGRR, every text as the window shows it. AboutWindow reads them from here only.
// The controls' names below (Picture1, Label1, Command1...) are their object names,
// kept exactly as they are: tests, screen readers and this table find controls by them.
#pragma once

#include "widgets/units.h"

#include <QPoint>

namespace suujimikke::about_layout {

inline constexpr char kCaption[] = "バージョン情報";
inline constexpr int kInnerWidth = 6015;
inline constexpr int kInnerHeight = 1800;
inline constexpr LayoutColour kBackground = 0x00FFFFFF;

// Picture1, the panel under everything; its lowest 15 twips lie below the window.
inline constexpr TwipsRect kPanel { 0, 0, 6015, 1815 };
inline constexpr LayoutColour kPanelBackground = 0x00C0C0C0;

// Picture3 and Picture2: the emblem and the name banner, both borderless.
inline constexpr TwipsRect kEmblem { 240, 120, 495, 495 };
inline constexpr LayoutColour kEmblemBackground = 0x00C0C0C0;
inline constexpr TwipsRect kBanner { 1200, 120, 2775, 495 };
inline constexpr LayoutColour kBannerBackground = 0x00FFFFFF;

// Label3 and Label2.
inline constexpr TwipsRect kVersionLabel { 4200, 360, 735, 255 };
// The label reads 1.03 while the program's version (the program file's, --version's
// and the package's) is 1.02, and both stay so: the label is part of this window's
// fixed text, which is laid out to the pixel like every other, and the program's
// version is the one packages and reports go by. Neither is mended into the other.
inline constexpr char kVersionText[] = "Ver 1.03";
inline constexpr TwipsRect kCopyrightLabel { 1320, 720, 3255, 255 };
inline constexpr char kCopyrightText[] = "© 2026 すうじみっけ  GPL-3.0 以降";
inline constexpr LayoutColour kLabelBackground = 0x00C0C0C0;

// Line1 and Line2, a dark line with a light one a pixel below: the etched rule.
inline constexpr QPoint kLine1From { 120, 1080 };
inline constexpr QPoint kLine1To { 5880, 1080 };
inline constexpr QPoint kLine2From { 120, 1095 };
inline constexpr QPoint kLine2To { 5880, 1095 };

// Frame1 and the link Label1 inside it. The margin that Label1 leaves uncovered
// turns the link blue again.
inline constexpr TwipsRect kLinkFrame { 840, 1200, 3615, 495 };
inline constexpr LayoutColour kLinkFrameBackground = 0x00C0C0C0;
inline constexpr TwipsRect kLink { 480, 120, 2895, 255 };
inline constexpr char kHomePage[] = "https://suujimikke.example.jp/";
inline constexpr double kLinkFontPoints = 9.75;
inline constexpr LayoutColour kLinkColour = 0x00FF0000; // blue, as the window opens
inline constexpr LayoutColour kLinkPointedColour = 0x000000FF; // red, once the pointer is on it

// Command1, the default button.
inline constexpr TwipsRect kOkButton { 4680, 1280, 1095, 375 };
inline constexpr char kOkCaption[] = "OK";

// Where the desktop leaves the title bar to the window (Wayland): the bar across the
// top, above the inner area, and its close box, the bar's only button.
inline constexpr int kTitleBarHeight = 450;
inline constexpr TwipsRect kCloseBox { 5625, 75, 330, 300 };

// What a screen reader says for the window and the controls that have no text of
// their own, or whose text says too little or has kanji a child cannot read yet:
// all in kana and digits.
inline constexpr char kSpokenCaption[] = "バージョン じょうほう";
inline constexpr char kEmblemName[] = "すうじみっけの マーク";
inline constexpr char kBannerName[] = "すうじみっけ";
inline constexpr char kVersionName[] = "バージョン 1.03";
inline constexpr char kCopyrightName[] = "コピーライト 2026 すうじみっけ。GPL-3.0 いこう";
inline constexpr char kLinkName[] = "ホームページ: %1";
inline constexpr char kLinkDescription[]
    = "エンターキーか クリックで、ホームページを あたらしい ブラウザーの ウィンドウで ひらくよ。";
inline constexpr char kOkDescription[] = "バージョン じょうほうを とじるよ。";
inline constexpr char kCloseBoxName[] = "とじる";

// Told to the user when no browser could be started, with the address and the
// reason, all in kana, as a child may meet it.
inline constexpr char kBrowserFailure[] = "ホームページを ひらけなかったよ。ブラウザーが "
                                          "うごかないみたい。おとなの ひとに みて もらってね。\n%1\n%2";

} // namespace suujimikke::about_layout
