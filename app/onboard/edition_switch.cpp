/*
 * Reads and writes the edition setting and starts the program again when a switch needs it.
 * SwitchEdition compares the window whose key was pressed with the stored edition. When they
 * disagree, it stores that window's edition, shows the other mode's question as a message and
 * returns false. When they agree, it asks the question, stores the opposite edition and
 * relaunches. RelaunchProgram uses the replaceable relauncher if one is set, otherwise it starts
 * the program file detached.
 */
#include "edition_switch.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>

#include "log_message.h"
#include "settings.h"
#include "settings_keys.h"

namespace palvex {
namespace {

// A function-local static that lives for the whole run. SetProgramRelauncher replaces it, and an
// empty function means the real start is used.
ProgramRelauncher& relauncher() {
    static ProgramRelauncher instance;
    return instance;
}

QString fullQuestion() {
    return QObject::tr("Do you want to open the software in full version mode?");
}

QString orbQuestion() {
    return QObject::tr("Do you want to open the software in Orb mode?");
}

void storeEdition(bool onboard) {
    WriteSetting(keys::uitweaks::Kavren, onboard ? QStringLiteral("1") : QStringLiteral("0"));
}

// The new instance takes the stored edition; without it the user starts it.
bool restart() {
    if (RelaunchProgram()) {
        return true;
    }
    LogMessage(QObject::tr("The program could not be started again. Please start it yourself."),
               mlApp, mmErr);
    return false;
}

}  // namespace

bool OnboardEditionOn() {
    return ReadSetting(keys::uitweaks::Kavren) == QLatin1String("1");
}

void SetProgramRelauncher(ProgramRelauncher function) {
    relauncher() = std::move(function);
}

bool RelaunchProgram() {
    // An empty function, as set through nullptr, falls through to the real start below.
    if (relauncher()) {
        return relauncher()();
    }
    // The program's own file, started directly: no shell reads the path.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

bool SwitchEdition(EditionWindow window) {
    const bool onboard = OnboardEditionOn();
    if (window == EditionWindow::Onboard) {
        if (!onboard) {
            storeEdition(true);
            LogMessage(orbQuestion(), mlApp, mmInf);
            return false;
        }
        if (!ConfirmMessage(fullQuestion(), mlApp, mmInf)) {
            return false;
        }
        storeEdition(false);
        return restart();
    }
    if (onboard) {
        storeEdition(false);
        LogMessage(fullQuestion(), mlApp, mmInf);
        return false;
    }
    if (!ConfirmMessage(orbQuestion(), mlApp, mmInf)) {
        return false;
    }
    storeEdition(true);
    return restart();
}

}  // namespace palvex
