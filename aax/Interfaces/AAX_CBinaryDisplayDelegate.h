#pragma once

// The framework's wrapper includes this header; the plug-in has no binary displays.
#include "AAX_IDisplayDelegate.h"
