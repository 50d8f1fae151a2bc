#pragma once
// Kept while other work still names this header; new code includes
// platform/handlers.hpp.
#include "platform/handlers.hpp"
