#pragma once
// The built-in opponent as the session runs it: every search gets a fresh BookAI with
// the evaluation profile of the packaged model file, on the session's background thread.
#include <string>

#include "session/background_search.h"

namespace xq {

// A search function over the model files in `assets_dir` ("" when none was found: the
// opponent then plays with its built-in weights). The clock is the process's steady
// clock, read on the search thread.
BuiltinSearchFn make_builtin_search(const std::string& assets_dir);

}  // namespace xq
