// vkr-check SCENARIO_DIR: reports every problem the program would hit in a
// scenario, without playing it.

#include <iostream>
#include <string_view>

#include "checker.h"
#include "scenario/paths.h"
#include "walk.h"

namespace {

constexpr int kProblems = 1;
constexpr int kBadUsage = 2;

constexpr std::string_view kUsage =
    "Использование: vkr-check ПАПКА_СЦЕНАРИЯ\n"
    "(vkr-check --help — что проверяется)\n";

constexpr std::string_view kHelp =
    "Использование: vkr-check ПАПКА_СЦЕНАРИЯ\n"
    "\n"
    "Читает сценарий из ПАПКИ_СЦЕНАРИЯ (папки внутри папки scenaries) так, как его\n"
    "читает программа, и, не играя его, сообщает о каждой проблеме, на которую\n"
    "программа наткнётся, по одной строке «ФАЙЛ:СТРОКА: сообщение» (СТРОКА — номер\n"
    "строки в самом файле, с 1; у проблем всего файла её нет). Предупреждения\n"
    "начинаются со слова «предупреждение:».\n"
    "\n"
    "Проверяется:\n"
    "  title.gmt: есть ли он; цвета в строках 2, 4 и 8; интервал слайд-шоу в строке 14,\n"
    "    когда строка 13 — 0 или 1; файл сценария из строки 9;\n"
    "  каждая строка сценария: числа и цвета, которые читает её команда (те поля и при\n"
    "    тех условиях, что и программа); неизвестные команды (коды пишутся строчными\n"
    "    буквами); номера вне 00-99 в изн, рнд и усл; деление на записанный ноль в изн;\n"
    "  икм: нет такой метки; метка в первой строке сценария, куда перейти нельзя;\n"
    "    метка, которую скрывает такая же метка выше;\n"
    "  блоки выб (девять строк) и усл (три строки), выходящие за конец сценария;\n"
    "  сцн: файлы сценариев, которых нет; найденные сценарии проверяются тоже, каждый\n"
    "    один раз;\n"
    "  картинки (фон, кар, картинки предметов в inventory.gmt), музыка (муз) и звуки (звк),\n"
    "    которых нет, и файлы, найденные только без учёта регистра букв (предупреждение:\n"
    "    в Windows это работает, в других системах — не всегда);\n"
    "  строки файла сценария после 1000-й, которые программа не прочтёт;\n"
    "  inventory.gmt и variables.gmt: записи, которые не читаются, и записи после\n"
    "    последнего чтения (100 чтений записей предметов, 100 строк переменных).\n"
    "\n"
    "Код выхода: 0 — проблем нет, 1 — есть ошибки или предупреждения, 2 — неверный вызов.\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        std::cout << kHelp;
        return 0;
    }
    if (argc != 2 || argument.empty() || argument[0] == '-') {
        std::cerr << kUsage;
        return kBadUsage;
    }
    if (!vkr::directoryExists(argument)) {
        std::cerr << "vkr-check: " << argument << " — не папка\n";
        return kBadUsage;
    }
    const auto location = vkr::locateScenario(argument);
    if (!location) {
        std::cerr << "vkr-check: " << argument
                  << " — не папка сценария: она должна лежать в папке scenaries\n";
        return kBadUsage;
    }
    const vkr::check::ScenarioFolder folder(location->baseDir, location->folder);
    vkr::check::Report report(std::cout);
    return vkr::check::checkScenario(folder, report) > 0 ? kProblems : 0;
}
