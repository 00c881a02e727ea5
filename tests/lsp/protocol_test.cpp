// SPDX-License-Identifier: GPL-2.0-or-later
// vkr-lsp as an editor talks to it: the real program over pipes, messages
// framed as the protocol frames them.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

#include "document.h"
#include "interpreter/commands.h"
#include "json.h"
#include "test_support.h"
#include "transport.h"

// Runs the vkr-lsp program as a child process, talks to it through its standard input and output
// and checks its replies. Client owns the process and sets aside messages that arrive before the
// one awaited, so replies and published diagnostics may come in any order. Opened writes a small
// scenario and goes through initialize, initialized and didOpen in that order, so its tests start
// with an open document. The expected positions count from zero and match the line numbers noted
// at kScript. The last test starts no server and compares the grammar file with the command table.
extern char** environ;

namespace vkr::lsp {
namespace {

constexpr int kPatience = 20000;  // ms: a check of a small scenario takes a fraction of it

class Client {
  public:
    Client() {
        // In each pair, index 0 is the end to read from and index 1 the end to write to.
        int toServer[2];
        int fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The actions run in the child in the order they are added. They make the pipes its
        // standard input and output, while its standard error stays that of the test.
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        // The child must not hold the test's ends: with a write end of its own input open, it
        // would not see that input end when the test closes it.
        posix_spawn_file_actions_addclose(&actions, toServer[1]);
        posix_spawn_file_actions_addclose(&actions, fromServer[0]);
        char* argv[] = {const_cast<char*>(VKR_LSP), nullptr};
        // posix_spawn returns the error number itself, so anything but 0 is a failure. Passing
        // environ gives the child the test's environment.
        if (posix_spawn(&pid_, VKR_LSP, &actions, nullptr, argv, environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        // With these ends closed here, the child holds the remaining write end of its output, so
        // its death ends a read instead of leaving it to wait.
        close(toServer[0]);
        close(fromServer[1]);
        // The transport is optional because it needs descriptors that exist only from this point
        // on.
        transport_.emplace(fromServer[0], toServer[1]);
        in_ = fromServer[0];
        out_ = toServer[1];
    }
    ~Client() {
        close(out_);
        close(in_);
        // Once exitStatus has waited for the process, its number may belong to another one, so it
        // must not be signalled again. Otherwise the child is ended and waited for, which leaves
        // no zombie behind.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    void send(const Json& message) { transport_->write(message.dump()); }
    void sendText(const std::string& body) { transport_->write(body); }
    // Carries no id, which in JSON-RPC means that no reply is due, so nothing is awaited here.
    void notify(const std::string& method, Json params) {
        send(JsonObject{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
    }
    // The reply to a request; what comes before it is kept.
    Json request(const std::string& method, Json params) {
        // Ids start at 1 and rise, so each request of a client has its own and its reply cannot be
        // mistaken for another's.
        const int64_t id = ++lastId_;
        send(JsonObject{
            {"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
        return awaitMessage(
            [&](const Json& m) { return m["id"].integer() == id && !m["id"].isNull(); });
    }
    // The diagnostics next published for the URI.
    JsonArray diagnosticsOf(const std::string& uri) {
        // Each call uses up one publication, oldest first, so a second call gives what was
        // published after the first.
        const Json published = awaitMessage([&](const Json& m) {
            return m["method"].string() == "textDocument/publishDiagnostics" &&
                   m["params"]["uri"].string() == uri;
        });
        return published["params"]["diagnostics"].array();
    }
    template <typename Wanted>
    Json awaitMessage(Wanted wanted) {
        // Kept messages are tried first, in the order they came. A match is copied out before it
        // is erased, so it is handed over once.
        for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
            if (wanted(*kept)) {
                Json found = *kept;
                kept_.erase(kept);
                return found;
            }
        }
        for (;;) {
            std::string body;
            // The time limit holds for each read, not for the whole wait: every message that
            // arrives starts it again.
            const auto got = transport_->read(body, kPatience);
            // A timeout, an end of the stream or a read error ends the wait with an exception,
            // which GoogleTest reports as a failure of the test.
            if (got != Transport::Got::Message) throw std::runtime_error("no message came");
            Json message = Json::parse(body);
            if (wanted(message)) return message;
            kept_.push_back(std::move(message));
        }
    }
    // Blocks without a time limit until the process ends, so the server must have been told to
    // exit. A process ended by a signal gives -1.
    int exitStatus() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = 0;
    int in_ = -1;
    int out_ = -1;
    bool waited_ = false;
    int64_t lastId_ = 0;
    std::optional<Transport> transport_;
    // Messages read while another was awaited, oldest first.
    std::vector<Json> kept_;
};

Json textDocument(const std::string& uri) {
    return JsonObject{{"uri", uri}};
}
// Line and character both count from zero, as the protocol has them.
Json at(const std::string& uri, int line, int character) {
    return JsonObject{{"textDocument", textDocument(uri)},
                      {"position", JsonObject{{"line", line}, {"character", character}}}};
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The ninth line names main.txt, the script that Opened writes beside this title.
constexpr char kTitle[] =
    "Проба\nclWhite\n1.0\nclYellow\nА\nБ\nВ\nclSilver\nmain.txt\n0\n0\n1.1\n2\n3\n";
constexpr char kScript[] =
    "тек  Начало.\n"        // 0
    "ТЕК  Прописными.\n"    // 1: no command
    "выб  Куда?\n"          // 2
    "В лес\nДомой\n-\n-\n"  // 3-6
    "икм  лес\n"            // 7
    "икм  дом\n"            // 8
    "тек\nтек\n"            // 9, 10
    "мет  лес\n"            // 11
    "изн  1 01+1\n"         // 12
    "икм  дом\n"            // 13
    "мет  дом\n"            // 14
    "кон\n";                // 15

struct Opened {
    // Declared before the client and so destroyed after it: the server has ended by the time its
    // folder goes.
    test::ScenarioFolder folder;
    Client client;
    std::string uri;

    // With utf8 the bytes go to main.txt as they are; otherwise the file is written in
    // Windows-1251.
    explicit Opened(const std::string& bytes, bool utf8 = false) {
        folder.write("title.gmt", kTitle);
        utf8 ? folder.writeBytes("main.txt", bytes) : folder.write("main.txt", bytes);
        uri = uriOfPath(folder.dir() / "main.txt");
        // Sent as a request, so its reply has arrived before anything else is sent, as the
        // protocol demands.
        client.request("initialize",
                       JsonObject{{"processId", nullptr}, {"capabilities", JsonObject{}}});
        client.notify("initialized", JsonObject{});
        // The text sent is kScript whatever the encoding of the file, so a finding about the
        // encoding has to come from the file on disk.
        client.notify("textDocument/didOpen",
                      JsonObject{{"textDocument", JsonObject{{"uri", uri},
                                                             {"languageId", "vkr"},
                                                             {"version", 1},
                                                             {"text", std::string(kScript)}}}});
    }
    // A change without a range replaces the whole document, the kind of synchronisation the server
    // announces. Version 2 follows the 1 of didOpen.
    void type(const std::string& text) {
        JsonArray changes;
        changes.emplace_back(JsonObject{{"text", text}});
        client.notify("textDocument/didChange",
                      JsonObject{{"textDocument", JsonObject{{"uri", uri}, {"version", 2}}},
                                 {"contentChanges", std::move(changes)}});
    }
};

std::vector<std::string> linesAndSeverities(const JsonArray& diagnostics) {
    std::vector<std::string> found;
    for (const Json& d : diagnostics) {
        // The protocol gives 1 to an error; any other severity is written as a warning, as in "12
        // warning".
        found.push_back(std::to_string(d["range"]["start"]["line"].integer()) +
                        (d["severity"].integer() == 1 ? " error" : " warning"));
    }
    return found;
}

TEST(Protocol, AnswersRequestsRefusesWhatItDoesNotKnowAndEndsWhenAsked) {
    Client client;
    const Json initialized = client.request(
        "initialize", JsonObject{{"processId", nullptr}, {"capabilities", JsonObject{}}});
    const Json& capabilities = initialized["result"]["capabilities"];
    for (const char* provider :
         {"definitionProvider", "referencesProvider", "hoverProvider", "documentSymbolProvider"}) {
        EXPECT_TRUE(capabilities[provider].boolean()) << provider;
    }
    // The value 1 stands for full synchronisation, on which Opened::type relies.
    EXPECT_EQ(capabilities["textDocumentSync"]["change"].integer(), 1);
    EXPECT_TRUE(capabilities["completionProvider"].isObject());
    EXPECT_TRUE(capabilities["signatureHelpProvider"].isObject());
    EXPECT_EQ(initialized["result"]["serverInfo"]["name"].string(), "vkr-lsp");

    // JSON-RPC's code for a method that is not found.
    EXPECT_EQ(client.request("workspace/nothing", JsonObject{})["error"]["code"].integer(), -32601);
    // The body is framed properly and only its content is broken, so the server can answer and go
    // on to the next message. The reply has a null id, as none could be read, and so it is awaited
    // by that and not through request.
    client.sendText("{not json");
    EXPECT_EQ(client
                  .awaitMessage([](const Json& m) {
                      return m["id"].isNull() && m["error"].isObject();
                  })["error"]["code"]
                  .integer(),
              -32700);
    // By the protocol, exit gives status 0 only if shutdown came before it, so the order of these
    // two matters.
    EXPECT_TRUE(client.request("shutdown", Json())["result"].isNull());
    client.notify("exit", Json());
    EXPECT_EQ(client.exitStatus(), 0);
}

// The checker's findings at their lines, for the text as typed: a fixed line
// loses its error before the file is saved; a Windows-1251 file stays one.
TEST(Protocol, PublishesTheCheckersFindingsForTheTextAsTyped) {
    Opened opened(kScript);
    EXPECT_EQ(linesAndSeverities(opened.client.diagnosticsOf(opened.uri)),
              (std::vector<std::string>{"1 error", "12 warning"}));
    std::string fixed = kScript;
    fixed.replace(fixed.find("ТЕК"), std::string("ТЕК").size(), "тек");
    opened.type(fixed);
    EXPECT_EQ(linesAndSeverities(opened.client.diagnosticsOf(opened.uri)),
              (std::vector<std::string>{"12 warning"}));
    // The file must still hold the capitals in Windows-1251: typing changes what the server
    // checks, not what is saved.
    EXPECT_NE(readFile(opened.folder.dir() / "main.txt").find(utf8ToCp1251("ТЕК")),
              std::string::npos)
        << "the file on disk was changed";
}

TEST(Protocol, ReadsAUtf8FileAsUtf8) {
    Opened opened(kScript, true);
    const JsonArray diagnostics = opened.client.diagnosticsOf(opened.uri);
    // Ends the test before the first element of an empty list is read.
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"].integer(), 0);
    EXPECT_NE(diagnostics[0]["message"].string().find("UTF-8"), std::string::npos);
}

TEST(Protocol, FindsLabelsAndTheirJumpsExplainsColumnsAndCompletes) {
    Opened opened(kScript);
    Client& c = opened.client;
    const std::string& uri = opened.uri;
    EXPECT_EQ(
        c.request("textDocument/definition", at(uri, 7, 6))["result"]["range"]["start"]["line"]
            .integer(),
        11);
    EXPECT_TRUE(c.request("textDocument/definition", at(uri, 0, 6))["result"].isNull());

    const Json references =
        c.request("textDocument/references",
                  JsonObject{{"textDocument", textDocument(uri)},
                             {"position", JsonObject{{"line", 14}, {"character", 2}}},
                             {"context", JsonObject{{"includeDeclaration", true}}}})["result"];
    std::vector<int64_t> lines;
    for (const Json& r : references.array()) {
        lines.push_back(r["range"]["start"]["line"].integer());
    }
    EXPECT_EQ(lines, (std::vector<int64_t>{14, 8, 13}));

    // In "изн  1 01+1" character 9, counted from zero, is the plus sign, which the hover text
    // calls column 10 because it counts from one.
    const std::string hover =
        c.request("textDocument/hover", at(uri, 12, 9))["result"]["contents"]["value"].string();
    EXPECT_NE(hover.find("изменить количество предмета или переменную"), std::string::npos)
        << hover;
    EXPECT_NE(hover.find("**колонка 10: операция: + - * / =** ← курсор"), std::string::npos)
        << hover;

    // Character 7 is the 0 of "01", where the index begins.
    const Json ruler = c.request("textDocument/signatureHelp", at(uri, 12, 7))["result"];
    EXPECT_EQ(ruler["activeParameter"].integer(), 3);  // code, mark, kind, index i
    EXPECT_EQ(ruler["signatures"].array().at(0)["parameters"].array().size(), 6u);

    // Gathers one text of each completion item: its label, or what it would insert.
    const auto completed = [&](int line, int character, const char* field) {
        const Json reply = c.request("textDocument/completion", at(uri, line, character));
        std::vector<std::string> texts;
        for (const Json& item : reply["result"].array()) {
            texts.push_back(std::string(field) == "label" ? item["label"].string()
                                                          : item["textEdit"]["newText"].string());
        }
        return texts;
    };
    const std::vector<std::string> codes = completed(0, 1, "label");
    EXPECT_NE(std::find(codes.begin(), codes.end(), "тек"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "икм"), codes.end());
    // At character 3 the command code is complete and the mark after it is due. The inserted text
    // is compared, since it is exactly the mark.
    EXPECT_EQ(completed(0, 3, "newText"), (std::vector<std::string>{"н", "д", " "}));
    // Character 5 is where the label of "икм" begins, so both labels of the script are offered, in
    // the order of their lines.
    EXPECT_EQ(completed(7, 5, "label"), (std::vector<std::string>{"лес", "дом"}));

    const Json outline =
        c.request("textDocument/documentSymbol", JsonObject{{"textDocument", textDocument(uri)}});
    std::vector<std::string> symbols;
    for (const Json& s : outline["result"].array()) {
        symbols.push_back(s["detail"].string() + " " + s["name"].string());
    }
    EXPECT_EQ(symbols, (std::vector<std::string>{"вопрос Куда?", "метка лес", "метка дом"}));
}

// The grammar colours every command of the command table.
TEST(Grammar, NamesEveryCommandOfTheTable) {
    const std::string grammar = readFile(VKR_GRAMMAR);
    const Json parsed = Json::parse(grammar);
    EXPECT_EQ(parsed["scopeName"].string(), "source.vkr");
    for (const Command& command : commandTable()) {
        // Names of another length are passed over; the check covers the codes of three letters.
        if (command.name.size() != 3) continue;
        EXPECT_NE(grammar.find(std::string(command.name)), std::string::npos) << command.name;
    }
}

}  // namespace
}  // namespace vkr::lsp
