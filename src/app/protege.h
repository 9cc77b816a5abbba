#pragma once
// The guarded command lives with the error classes (numerics/protege.h), so that the file
// dialogs and the graph's mouse handlers use it too.
#include "numerics/protege.h"
