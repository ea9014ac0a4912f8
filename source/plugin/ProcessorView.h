#pragma once

#include "FiniteParameters.h"

/** The plug-in's five parameters by kind, owned by the processor, in the order it declares them. */
struct PluginParameters
{
    SwitchParameter& enable;
    ContinuousParameter& main;
    ContinuousParameter& warmth;
    ContinuousParameter& output;
    SwitchParameter& monitor;
};

/** What the editor shows of its processor: the parameters its controls move, the latest level
    and the read-out mode. Flipping the read-out mode is the one change the editor makes besides
    the parameters. The level is written by the audio thread and read here without a lock.
*/
class ProcessorView
{
public:
    virtual ~ProcessorView() = default;

    virtual const PluginParameters& getPluginParameters() const noexcept = 0;
    virtual double getMeterLevel() const noexcept = 0;
    virtual bool isDecibelReadout() const noexcept = 0;
    virtual void flipReadoutMode() noexcept = 0;
};
