// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-lsp: the scenario language in the editor, a language server on
// standard input and output (the Language Server Protocol 3.17).

#include <iostream>
#include <string>
#include <string_view>

#include "json.h"
#include "scenario/messages.h"
#include "server.h"
#include "tool_command_line.h"
#include "transport.h"

#ifdef VKR_LSP_WITH_PROGRAM_MEDIA
#include <QGuiApplication>

#include "media_decoders.h"
#endif

namespace {

// Settles the command line, then runs a loop that joins a message reader on standard input to the
// language server, whose answers go back through the same transport to standard output. Each turn
// either hands one parsed message to the server or, when the input has been quiet long enough,
// lets it run the checks that edits have queued. The server decides when to stop: the loop asks it
// for an exit status after a message, and returns 1 when the input ends first.
constexpr std::string_view kProgram = "vkr-lsp";
constexpr int kBadUsage = 2;
// How long the typing pauses before the scenario is checked.
constexpr int kPauseMilliseconds = 200;

constexpr std::string_view kHelp =
    "Использование: vkr-lsp [--stdio]\n"
    "               vkr-lsp --help | --version\n"
    "\n"
    "Сервер языка сценариев для редакторов (Language Server Protocol 3.17): редактор\n"
    "запускает его и говорит с ним через стандартные ввод и вывод. Пока автор\n"
    "пишет, сервер показывает ошибки и предупреждения vkr-check у их строк (в файлах\n"
    "Windows-1251 и UTF-8, для всех файлов сценария, где правится хоть один);\n"
    "переходит от строки «икм» к её метке и находит все переходы к метке;\n"
    "подсказывает, что делает команда и что стоит в каждой её колонке (линейка\n"
    "колонок: какая колонка под курсором); дополняет коды команд, пометки «н» и\n"
    "«д» и имена меток; перечисляет метки и вопросы файла. Сценарий — папка, где\n"
    "лежит title.gmt, ближайшая к файлу.\n"
    "\n"
    "  --stdio    говорить через стандартные ввод и вывод (так и без ключа)\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию и выйти\n"
    "\n"
    "Код выхода: 0 — редактор попросил закончить (shutdown, затем exit), 1 — ввод\n"
    "кончился без этого, 2 — неверный вызов.\n";

}  // namespace

int main(int argc, char** argv) {
    // Comes before the argument loop, which would refuse --help and --version as unknown keys.
    if (const auto answered = vkr::answerHelpOrVersion(argc, argv, kProgram, kHelp))
        return *answered;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--stdio") continue;  // the only way it talks; clients may say so
        std::cerr << kProgram << ": "
                  << (argument.starts_with("-") ? "неизвестный ключ «" : "лишний аргумент «")
                  << argument << "» (vkr-lsp --help — подробнее)\n";
        return kBadUsage;
    }
    vkr::check::MediaDecoders decoders;
#ifdef VKR_LSP_WITH_PROGRAM_MEDIA
    // Pictures are decoded as in the windows, without a display; Qt's
    // notes on its own set-up would only be noise on standard error.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The platform variable and the message handler have to be in place by now: Qt picks its
    // platform plugin while this object is constructed.
    QGuiApplication application(argc, argv);
    decoders = vkr::check::programDecoders();
#endif
    // Descriptors 0 and 1 are standard input and output. Other text printed to standard output
    // from here on would break the framing of the messages.
    vkr::lsp::Transport transport(0, 1);
    // The callback holds the transport by reference, so the transport is declared first and
    // outlives the server.
    vkr::lsp::Server server(std::move(decoders), [&](const vkr::lsp::Json& message) {
        transport.write(message.dump());
    });
    std::string body;
    for (;;) {
        // With checks pending, the wait is 200 ms and starts again whenever input arrives, so
        // edits that follow each other faster than that are checked once, after the last. With
        // none pending, -1 blocks until there is input, and an idle server does not wake up.
        const auto got = transport.read(body, server.checksPending() ? kPauseMilliseconds : -1);
        if (got == vkr::lsp::Transport::Got::End) return 1;
        if (got == vkr::lsp::Transport::Got::Quiet) {
            server.runPendingChecks();
            continue;
        }
        try {
            server.handle(vkr::lsp::Json::parse(body));
        } catch (const vkr::lsp::JsonError& error) {
            // -32700 is JSON-RPC's parse error; the id is null because it could not be read from
            // the body. The loop can go on, as the transport has already taken the whole body out
            // of its buffer.
            transport.write(
                vkr::lsp::Json(vkr::lsp::JsonObject{
                                   {"jsonrpc", "2.0"},
                                   {"id", nullptr},
                                   {"error", vkr::lsp::JsonObject{{"code", -32700},
                                                                  {"message", error.what()}}}})
                    .dump());
        }
        // Returning from main, rather than calling exit(), runs the destructors, and with them the
        // removal of the checks' scratch folder.
        if (const auto status = server.exitStatus()) return *status;
    }
}
