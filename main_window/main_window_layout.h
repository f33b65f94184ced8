// The main window's layout: every place and size in twips, every colour as
// 0x00BBGGRR, every text as the window shows it. MainWindow reads them from here only.
// The controls' names below (SSTab2, Picture100, Tansaku...) are their object names,
// kept exactly as they are: tests, screen readers and this table find controls by them.
#pragma once

#include "core/deduction.h"
#include "widgets/units.h"

#include <array>

namespace suujimikke::main_layout {

inline constexpr char kCaption[] = "すうじみっけ";
inline constexpr int kInnerWidth = 9960;
inline constexpr int kInnerHeight = 8655;
inline constexpr int kInnerLeftOnScreen = 2850;
inline constexpr int kInnerTopOnScreen = 1620;
inline constexpr LayoutColour kBackground = 0x00400000;

inline constexpr char kInfoCaption[] = "バージョン情報";

// Line2 lies on the window under the tab control; Line1 on the page of the first tab.
inline constexpr QPoint kLine1From { 0, 0 };
inline constexpr QPoint kLine1To { 10050, 0 };
inline constexpr QPoint kLine2From { 10050, 15 };
inline constexpr QPoint kLine2To { 0, 15 };

// The tab control SSTab2.
inline constexpr TwipsRect kTabControl { 0, 0, 7125, 8655 };
inline constexpr int kTabHeight = 900;
inline constexpr int kTabLargestWidth = 1410;
// The tabs' captions are the cards' names, cardCaption() of core/decks.h.
inline constexpr double kTabFontPoints = 36;
inline constexpr LayoutColour kTabCaptionColour = 0x00004000;
inline constexpr LayoutColour kTabBackground = 0x00C0C0C0;
// The tool tip names the first card and the last, as kTabToolTipSpoken does: the
// words kept whole here rather than put together from the cards' names.
static_assert(kCardCount == 5, "the tab tool tips name the cards 壱 to 五");
inline constexpr char kTabToolTip[] = "壱～五のカードに含まれている該当番号を確認する。";

// Page panel Picture13(i) and grid panel Frame7(i), alike on every page.
inline constexpr TwipsRect kPagePanel { 145, 120, 6825, 6810 };
inline constexpr LayoutColour kPagePanelBackground = 0x00400000;
inline constexpr TwipsRect kGridPanel { 120, 120, 6495, 6495 };
inline constexpr LayoutColour kGridPanelBackground = 0x00008000;

// The 4 x 4 cells of a grid panel; neighbours overlap by one pixel.
inline constexpr int kCellSize = 1575;
inline constexpr std::array<int, kCardGridSide> kCellEdges { 120, 1680, 3240, 4800 };

// Cell names by card, row by row from the top, left to right.
inline constexpr std::array<std::array<const char*, kNumbersPerCard>, kCardCount> kCellNames { {
    { "Picture14(0)", "Picture7", "Picture8", "Picture15", "Picture16", "Picture17", "Picture18", "Picture19",
        "Picture20", "Picture21", "Picture22", "Picture27", "Picture24", "Picture25", "Picture26",
        "Picture1" },
    { "Picture14(1)", "Picture29", "Picture30", "Picture31", "Picture32", "Picture33", "Picture34",
        "Picture36", "Picture38", "Picture39", "Picture40", "Picture41", "Picture42", "Picture43",
        "Picture44", "Picture47" },
    { "Picture14(2)", "Picture48", "Picture49", "Picture50", "Picture51", "Picture52", "Picture53",
        "Picture54", "Picture55", "Picture56", "Picture57", "Picture58", "Picture59", "Picture60",
        "Picture61", "Picture62" },
    { "Picture73", "Picture74", "Picture71", "Picture66", "Picture75", "Picture76", "Picture68", "Picture70",
        "Picture77", "Picture69", "Picture72", "Picture67", "Picture95", "Picture65", "Picture64",
        "Picture63" },
    { "Picture90", "Picture91", "Picture92", "Picture96", "Picture89", "Picture86", "Picture87", "Picture88",
        "Picture81", "Picture82", "Picture83", "Picture84", "Picture79", "Picture85", "Picture97",
        "Picture99" },
} };

// The answer pair of each card, in a frame of the page's colour.
struct AnswerPairLayout
{
    const char* frameName;
    TwipsRect frame;
    QPoint presentPlace; // "ある", in the frame
    QPoint absentPlace; // "ない", in the frame
};

inline constexpr std::array<AnswerPairLayout, kCardCount> kAnswerPairs { {
    { "Frame2", { 1200, 7080, 5175, 615 }, { 720, 0 }, { 2520, 0 } },
    { "Frame3", { 1080, 6960, 4935, 735 }, { 840, 120 }, { 2640, 120 } },
    { "Frame5", { 1680, 6960, 3975, 735 }, { 240, 120 }, { 2040, 120 } },
    { "Frame8", { 1320, 6960, 4335, 735 }, { 600, 120 }, { 2400, 120 } },
    { "Frame9", { 1680, 6960, 3975, 615 }, { 240, 120 }, { 2040, 120 } },
} };
inline constexpr LayoutColour kAnswerFrameBackground = 0x00C0C0C0;

inline constexpr int kButtonWidth = 1335;
inline constexpr int kButtonHeight = 495;
inline constexpr LayoutColour kButtonBackground = 0x00C0E0FF;
inline constexpr double kButtonFontPoints = 20.25;

inline constexpr char kPresentCaption[] = "ある";
inline constexpr char kAbsentCaption[] = "ない";
inline constexpr char kPresentToolTip[] = "該当番号が有れば押す。";
inline constexpr char kAbsentToolTip[] = "該当番号が無ければ押す。";

// Result frame and result box.
inline constexpr TwipsRect kResultFrame { 7440, 360, 2175, 2175 };
inline constexpr LayoutColour kResultFrameBackground = 0x00008000;
inline constexpr TwipsRect kResultBox { 120, 120, 1935, 1935 };
inline constexpr char kResultBoxToolTip[] = "該当番号が表示される。";

// Command buttons, one above the other.
struct CommandLayout
{
    const char* name;
    const char* caption;
    QPoint place;
    const char* toolTip;
    const char* spokenName; // the caption as a screen reader says it
    const char* spoken; // the tool tip's words as a screen reader says them
};

inline constexpr CommandLayout kExitButton { "Command3", "終了", { 7920, 5880 }, "ソフトを終了する。",
    "おわり", "すうじみっけを おわるよ。" };
inline constexpr CommandLayout kResetButton { "Command1", "戻る", { 7920, 6840 },
    "初期の状態にリセットする。", "もどる", "こたえを ぜんぶ けして、はじめから あそぶよ。" };
inline constexpr CommandLayout kSearchButton { "Tansaku", "探索", { 7920, 7800 },
    "該当番号を探索し、上部に表示する。", "たんさく", "きめた かずを みつけて、おしえるよ。" };

// What a screen reader says in kana and digits, a child of eight reads them, where
// the window's own words have kanji (a speech synthesiser says "a Chinese letter"
// for each kanji). Each tool tip's words are said as a control's description, in
// place of the tool tip.
inline constexpr char kInfoSpoken[] = "バージョン じょうほう";
inline constexpr char kTabsSpoken[] = "カード";
inline constexpr char kTabToolTipSpoken[] = "いちから ごまでの カード。きめた かずが あるか みてね。";
inline constexpr char kPresentSpoken[] = "きめた かずが この カードに あったら おしてね。";
inline constexpr char kAbsentSpoken[] = "きめた かずが この カードに なかったら おしてね。";
inline constexpr char kResultBoxSpoken[] = "みつけた かずが ここに でるよ。";

} // namespace suujimikke::main_layout
