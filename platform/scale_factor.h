// The factor Qt draws every window of the program at, beyond the desktop's own
// scale: the size the user chose, and, where the main window would not fit the
// screen, a smaller one. Qt reads it from QT_SCALE_FACTOR once, when the application
// object is made, and has no public way to change it later; yet the screen is known
// only once an application exists. Making the application anew inside the process
// loses what Qt keeps for the application (the fonts it registered, our brush face
// among them), so a factor found after the start is applied by starting the program
// again with it, before any window has been shown. That works alike on X11 and on
// Wayland; a factor of our own in the layout's pixels would have to scale every font,
// border and style metric that Qt already scales.
#pragma once

#include <QByteArray>

namespace suujimikke {

class ScaleFactor
{
public:
    // Before the application is made: sets QT_SCALE_FACTOR to the user's own times
    // `chosen`, unless this process is the program started again, whose factor is
    // set already.
    explicit ScaleFactor(double chosen);
    ScaleFactor(const ScaleFactor&) = delete;
    ScaleFactor& operator=(const ScaleFactor&) = delete;

    // Once the application exists: puts back what the user had, so nothing the
    // program starts (a browser) inherits ours.
    void restoreEnvironment();

    // Whether a smaller factor may still be tried: not in the program started again
    // for one, which shows its windows as they come.
    bool mayRestart() const;

    // Starts the program again with `arguments` (those of main()) at `smaller` times
    // the factor of now, in this process's place. Returns only where that cannot be
    // done, with the environment as it was.
    void restartSmaller(double smaller, char* arguments[]);

    // The user's own QT_SCALE_FACTOR, 1 when unset or not a number Qt takes.
    double usersFactor() const;

    // The factor Qt was given: the user's own times the size chosen, or, in the
    // program started again, the factor it was started with.
    double inEffect() const;

private:
    bool m_restarted = false;
    bool m_hadUsersValue = false;
    QByteArray m_usersValue;
    double m_factor = 1;
    double m_inEffect = 1;
};

} // namespace suujimikke
