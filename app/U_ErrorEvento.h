#pragma once

#include <functional>

// Runs an event through `correr` at a user's action: the text of an error it raised while
// running (a script error, a database refusal, a failed routine) is shown as an error message and
// the answer is false; a run stopped after telling the user (an abort) is false silently.
bool EjecutarMostrandoError(const std::function<bool()>& correr);
