#pragma once

// The framework's wrapper includes this header and uses nothing of it.
#include "AAX.h"
