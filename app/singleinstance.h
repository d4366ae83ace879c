#pragma once

#include <QString>

namespace suntab {

// Whether another process of the same program file is running. The first
// call in a process claims the program's lock and holds it until the
// application object is destroyed or the process ends; later calls in the same process answer false, so one process may
// create its main window more than once (as tests do).
//
// The lock is the user's own, so other users on the machine never see it:
// it lies in the user's runtime folder (Qt's folder of the user's own in the
// temp folder when the session names none), or, when there is no such folder
// that is safe to use, in the temp folder with the user's id in its name. It is keyed on
// the program file's path: two test programs, or two copies of the program in
// different folders, never see each other.
bool anotherInstanceRunning(const QString &programFile);

} // namespace suntab
