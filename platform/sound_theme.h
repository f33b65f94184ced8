// Sounds of the freedesktop sound theme through libcanberra, played on the sound
// server it finds (PulseAudio, else ALSA). The plain library reads no desktop
// setting: the theme a desktop names and its switch for event sounds reach it only
// through its GTK module, which we do not load, so this plays the "freedesktop"
// theme's sound. The library and its codecs are loaded at the first sound, not at
// start-up, and a machine without them simply has no sound theme.
#pragma once

#include <QLibrary>

struct ca_context;

namespace suujimikke {

class SoundTheme
{
public:
    SoundTheme() = default;
    ~SoundTheme();
    SoundTheme(const SoundTheme&) = delete;
    SoundTheme& operator=(const SoundTheme&) = delete;

    // Starts the theme's sound for the event ("bell", ...); false when there is no
    // sound theme or no sound server to play it. After one sound fails to play the
    // theme is not tried again: on a machine without a sound card every try would
    // print the sound system's complaints on standard error.
    bool play(const char* eventId, const char* description);

private:
    bool open();

    using Create = int (*)(ca_context**);
    using Destroy = int (*)(ca_context*);
    using ChangeProps = int (*)(ca_context*, ...);
    using Play = int (*)(ca_context*, unsigned, ...);

    QLibrary m_library;
    bool m_tried = false;
    bool m_failed = false;
    ca_context* m_context = nullptr;
    Destroy m_destroy = nullptr;
    Play m_play = nullptr;
};

} // namespace suujimikke
