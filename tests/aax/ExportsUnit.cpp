// The entry points are compiled into the plug-in's own translation unit; this one stands in for it.
#include "AAX_Exports.cpp"
