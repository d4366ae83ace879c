#pragma once

#include <QString>

namespace suntab {

// Whether another process of the same program file is running. The first
// call in a process claims the program's lock and holds it until the process
// ends; later calls in the same process answer false, so one process may
// create its main window more than once (as tests do).
//
// The lock is keyed on the program file's path: two test programs, or two
// copies of the program in different folders, never see each other.
bool anotherInstanceRunning(const QString &programFile);

} // namespace suntab
