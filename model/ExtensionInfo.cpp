/*
 * Maps an extension number to its short code by table index, after a range check.
 */
#include "model/ExtensionInfo.h"

#include <array>

std::string ExtensionCode(int number)
{
    static const std::array<const char*, 10> codes
        = {"Main", "Ext1", "Ext2", "Alt", "n/a", "Ext3", "Ext4", "NSCon", "Ext5", "Ext6"};
    if (number < 1 || number > 9)
        return "Main";
    return codes[static_cast<size_t>(number)];
}
