#pragma once
// Automation commands that need the kit (docs/automation.md): `aim OBJECT` turns the player's
// view onto an object's centre.

namespace platform {
class CommandTable;
}

namespace kit {

void addKitCommands(platform::CommandTable& table);

} // namespace kit
