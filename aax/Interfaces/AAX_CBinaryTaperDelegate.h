#pragma once

// The framework's wrapper includes this header; the plug-in has no binary tapers.
#include "AAX_ITaperDelegate.h"
