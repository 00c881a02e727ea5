// SPDX-License-Identifier: GPL-2.0-or-later
#include "small_scenario.h"

#include "fuzz_support.h"
#include "scenario/text.h"

namespace vkr::fuzz {
namespace {

// Fills one scenario folder with a small script, inventory and variables file, the Russian texts
// converted to CP1251. smallScenario does this during its first call and returns the same folder
// afterwards, ignoring later names.
void writeSmallScenario(const ProgramFolder& folder) {
    folder.write("script.txt", utf8ToCp1251("/// Проверка\r\n"
                                            "тек  Вы на берегу.\r\n"
                                            "выб  Куда идти?\r\n"
                                            "К маяку\r\nВ деревню\r\n-\r\n-\r\n"
                                            "икм  маяк\r\nикм  деревня\r\n"
                                            "мет  маяк\r\nкон\r\n"));
    folder.write("inventory.gmt",
                 utf8ToCp1251(" 07  000003 Спички\r\n"
                              "Коробок спичек.\r\nspichki.bmp\r\n\r\n"
                              " 12  -00001 Ключ\r\nСтарый ключ.\r\nkey.jpg\r\n\r\n"));
    // Covers a zero-padded, a negative and a hexadecimal value, the last being 2147483647, the
    // 32-bit signed maximum. Pure ASCII is the same in CP1251, so nothing is converted.
    folder.write("variables.gmt", "01 000005\r\n12 -5\r\n99 $7FFFFFFF\r\n");
}

}  // namespace

const ProgramFolder& smallScenario(std::string_view folderUtf8) {
    // The static initialiser runs once, so the files are written before a caller sees the folder
    // and are not rewritten later.
    static const ProgramFolder& folder = [&]() -> const ProgramFolder& {
        static const ProgramFolder made(folderUtf8);
        writeSmallScenario(made);
        return made;
    }();
    return folder;
}

}  // namespace vkr::fuzz
