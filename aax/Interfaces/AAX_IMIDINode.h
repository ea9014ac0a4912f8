#pragma once

// The plug-in takes and sends no MIDI: the framework's wrapper only passes node pointers around.
#include "AAX.h"
