// get-state: the plug-in's own state block, as a host asks for it to save a project.

#include "Command.h"
#include "PluginHost.h"

namespace
{
int run (const Arguments& args)
{
    auto session = openPlugin (args);

    if (session.instance == nullptr)
        return fail (session.error);

    return writeState (args, PluginHost::getPluginState (*session.instance));
}
} // namespace

const Command Commands::getState {
    "get-state",
    "  get-state                 --output F [--set Name=value]...: the plug-in's own state block\n",
    run
};
