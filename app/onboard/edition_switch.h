#pragma once

#include <QString>

#include <functional>

// The switch between the full program and the onboard edition: the setting
// uitweaks.Kavren chooses the edition at start, so a switch starts the program
// again and closes the running one.
namespace palvex {

bool OnboardEditionOn();

// Starts a new instance of this program file without arguments; false when it
// could not be started. Tests replace it (nullptr restores the real one).
using ProgramRelauncher = std::function<bool()>;
void SetProgramRelauncher(ProgramRelauncher relauncher);
bool RelaunchProgram();

// The window whose mode-switch key was pressed.
enum class EditionWindow { Onboard, Main };

// Ctrl+Shift+Alt+F1 on that window: asks, stores the edition and starts the
// program again where the switch needs it. True when the window should close
// because a new instance runs.
bool SwitchEdition(EditionWindow window);

}  // namespace palvex
