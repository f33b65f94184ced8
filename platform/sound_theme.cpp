/*
 * Plays freedesktop theme sounds through libcanberra, loaded with QLibrary only at the first call
 * to play. The library, its four resolved functions and one context named for the program are set
 * up once. A failed load or play is remembered, so no later sound is attempted.
 */
#include "platform/sound_theme.h"

#include <canberra.h>

namespace suujimikke {

SoundTheme::~SoundTheme()
{
    if (m_context)
        m_destroy(m_context);
}

bool SoundTheme::open()
{
    // Loading is tried only once; later calls just report whether that first try made a context.
    if (m_tried)
        return m_context != nullptr;
    m_tried = true;
    m_library.setFileNameAndVersion(QStringLiteral("canberra"), 0);
    if (!m_library.load())
        return false;
    const auto create = reinterpret_cast<Create>(m_library.resolve("ca_context_create"));
    const auto changeProps = reinterpret_cast<ChangeProps>(m_library.resolve("ca_context_change_props"));
    m_destroy = reinterpret_cast<Destroy>(m_library.resolve("ca_context_destroy"));
    m_play = reinterpret_cast<Play>(m_library.resolve("ca_context_play"));
    // A null context on any failure also keeps the destructor from calling m_destroy.
    if (!create || !changeProps || !m_destroy || !m_play || create(&m_context) != CA_SUCCESS) {
        m_context = nullptr;
        return false;
    }
    changeProps(m_context, CA_PROP_APPLICATION_NAME, "すうじみっけ", CA_PROP_APPLICATION_ID,
        "jp.example.suujimikke", nullptr);
    return true;
}

bool SoundTheme::play(const char* eventId, const char* description)
{
    if (m_failed || !open())
        return false;
    // One failed play stops every later one before open is reached.
    m_failed
        = m_play(m_context, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_EVENT_DESCRIPTION, description, nullptr)
        != CA_SUCCESS;
    return !m_failed;
}

} // namespace suujimikke
