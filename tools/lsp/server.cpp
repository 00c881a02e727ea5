// SPDX-License-Identifier: GPL-2.0-or-later
#include "server.h"

#include "language.h"
#include "scenario/messages.h"

namespace vkr::lsp {
namespace fs = std::filesystem;
namespace {

// Answers the editor's JSON-RPC messages: one with an id is a request and gets a reply, one
// without is a notice and gets none. Notices about opening, changing and closing keep the table of
// documents that text requests read, and queue the scenario folder of the file. Queued folders are
// checked when the caller asks for it, not while a message is handled, and the findings go out as
// notifications through the same callback as the replies. A shutdown request only sets a flag; the
// exit notice then turns it into the status that ends the program.
enum ErrorCode { kMethodNotFound = -32601, kInvalidRequest = -32600, kShutDown = -32600 };
// The numbers are the protocol's own for a diagnostic's severity.
enum Severity { kError = 1, kWarning = 2 };
// Asks the client to send the whole text with each change; changed() relies on this.
enum SyncKind { kFullText = 1 };

// Clients send the requests that are announced here, so this list and the methods known to
// answer() have to be changed together.
Json capabilities() {
    return JsonObject{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync",
         JsonObject{{"openClose", true}, {"change", kFullText}, {"save", JsonObject{}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"hoverProvider", true},
        {"documentSymbolProvider", true},
        {"completionProvider", JsonObject{{"triggerCharacters", JsonArray{" "}}}},
        {"signatureHelpProvider", JsonObject{{"triggerCharacters", JsonArray{" "}},
                                             {"retriggerCharacters", JsonArray{" "}}}},
    };
}

}  // namespace

Server::Server(check::MediaDecoders decoders, Send send)
    : send_(std::move(send)), checks_(std::move(decoders)) {}

Position Server::positionOf(const Json& params) {
    const Json& at = params["position"];
    return {static_cast<int>(at["line"].integer()), static_cast<int>(at["character"].integer())};
}

// Looks the URI up exactly as the client spelled it; null when it is not open. The document
// belongs to documents_, so the pointer is good until that URI is closed or opened again.
const Document* Server::document(const Json& params) const {
    const auto found = documents_.find(params["textDocument"]["uri"].string());
    return found == documents_.end() ? nullptr : found->second.get();
}

void Server::handle(const Json& message) {
    const std::string& method = message["method"].string();
    const Json& id = message["id"];
    // Notices go through even after shutdown, since exit has to arrive then.
    if (id.isNull()) return notice(method, message["params"]);
    JsonObject reply{{"jsonrpc", "2.0"}, {"id", id}};
    // After shutdown the protocol wants requests refused as invalid, which is why kShutDown has
    // the same value as kInvalidRequest.
    if (shutDown_ && method != "shutdown") {
        reply.emplace_back("error", JsonObject{{"code", kShutDown}, {"message", "shut down"}});
    } else if (method.empty()) {
        reply.emplace_back("error",
                           JsonObject{{"code", kInvalidRequest}, {"message", "no method"}});
    } else {
        // Two kinds of nothing: an optional that holds a null Json is a proper reply with a null
        // result, while an empty optional becomes the error for an unknown method.
        if (std::optional<Json> result = answer(method, message["params"])) {
            reply.emplace_back("result", std::move(*result));
        } else {
            reply.emplace_back("error", JsonObject{{"code", kMethodNotFound},
                                                   {"message", "unknown method " + method}});
        }
    }
    send_(Json(std::move(reply)));
}

std::optional<Json> Server::answer(const std::string& method, const Json& params) {
    if (method == "initialize") {
        return JsonObject{
            {"capabilities", capabilities()},
            {"serverInfo",
             JsonObject{{"name", "vkr-lsp"}, {"version", std::string(text::kProgramVersion)}}}};
    }
    if (method == "shutdown") {
        shutDown_ = true;
        return Json();
    }
    const Document* open = document(params);
    const bool aboutText = method.rfind("textDocument/", 0) == 0;
    // A text request for a file that is not open gets a null result. The check also protects the
    // calls below, which dereference the pointer.
    if (aboutText && !open) return Json();
    if (method == "textDocument/definition") return definitionOf(*open, positionOf(params));
    if (method == "textDocument/references")
        return referencesOf(*open, positionOf(params),
                            params["context"]["includeDeclaration"].boolean());
    if (method == "textDocument/hover") return hoverOf(*open, positionOf(params));
    if (method == "textDocument/signatureHelp") return signatureHelpOf(*open, positionOf(params));
    if (method == "textDocument/completion") return completionsOf(*open, positionOf(params));
    if (method == "textDocument/documentSymbol") return symbolsOf(*open);
    return std::nullopt;
}

void Server::notice(const std::string& method, const Json& params) {
    if (method == "textDocument/didOpen") return opened(params);
    if (method == "textDocument/didChange") return changed(params);
    if (method == "textDocument/didClose") return closed(params);
    if (method == "textDocument/didSave") {
        // The text itself already came with didChange; a save just queues another check.
        if (const Document* open = document(params)) checkLater(open->path());
        return;
    }
    // The status is 0 when shutdown came before, else 1. A notice of another kind falls through
    // unanswered, as JSON-RPC allows no reply to it.
    if (method == "exit") exitStatus_ = shutDown_ ? 0 : 1;
}

void Server::opened(const Json& params) {
    const Json& item = params["textDocument"];
    const std::string& uri = item["uri"].string();
    const fs::path path = pathOfUri(uri);
    // A URI that gives no path is not kept, so later text requests for it get a null result.
    if (path.empty()) return;
    documents_[uri] = std::make_unique<Document>(uri, path, item["text"].string());
    checkLater(path);
}

void Server::changed(const Json& params) {
    const auto found = documents_.find(params["textDocument"]["uri"].string());
    const JsonArray& changes = params["contentChanges"].array();
    if (found == documents_.end() || changes.empty()) return;
    // With full-text sync an entry carries the whole text, so the last one replaces those before
    // it.
    found->second->setText(changes.back()["text"].string());
    checkLater(found->second->path());
}

void Server::closed(const Json& params) {
    const auto found = documents_.find(params["textDocument"]["uri"].string());
    if (found == documents_.end()) return;
    // Taken before the erase destroys the document, because the check is queued afterwards.
    const fs::path path = found->second->path();
    documents_.erase(found);
    checkLater(path);  // as it is on disk now
}

void Server::checkLater(const fs::path& file) {
    // A set of folders: ten edits in one scenario lead to one check. A file outside a scenario
    // queues nothing.
    if (const auto folder = scenarioFolderOf(file)) pending_.insert(*folder);
}

void Server::runPendingChecks() {
    // Emptied before the checks run, so that checksPending() turns false and the main loop goes
    // back to waiting without a limit.
    const std::set<fs::path> folders = std::exchange(pending_, {});
    for (const fs::path& folder : folders) {
        publish(folder);
    }
}

// The findings of each file of the scenario, and none for the files that
// had some before and have none now.
void Server::publish(const fs::path& folder) {
    std::vector<const Document*> open;
    for (const auto& [uri, document] : documents_) {
        open.push_back(document.get());
    }
    auto found = checks_.check(folder, open);
    std::set<fs::path>& before = published_[folder];
    for (const fs::path& file : before) {
        // Adds an empty list for a file that had findings last time and has none now; files with
        // new findings keep theirs. The empty list is what makes the editor drop its old marks.
        found.try_emplace(file);
    }
    // Refilled below with just the files that have findings now, so a file that became free of
    // them is sent its empty list once and not after each check.
    before.clear();
    for (const auto& [file, problems] : found) {
        const Document* shown = nullptr;
        for (const Document* document : open) {
            if (document->path() == file) shown = document;
        }
        JsonArray diagnostics;
        for (const check::Report::Problem& problem : problems) {
            const int line = std::max(problem.line - 1, 0);
            // The mark covers the whole line when the text is open. For other files the length is
            // not at hand, and the range is empty at the line's start.
            const int end = shown ? shown->lineLength(line) : 0;
            diagnostics.push_back(JsonObject{
                {"range", JsonObject{{"start", JsonObject{{"line", line}, {"character", 0}}},
                                     {"end", JsonObject{{"line", line}, {"character", end}}}}},
                {"severity", problem.error ? kError : kWarning},
                {"source", "vkr-check"},
                {"message", problem.message}});
        }
        if (!diagnostics.empty()) before.insert(file);
        // An open file is named by the editor's own URI, since one built from the path might be
        // spelled differently.
        send_(JsonObject{{"jsonrpc", "2.0"},
                         {"method", "textDocument/publishDiagnostics"},
                         {"params", JsonObject{{"uri", shown ? shown->uri() : uriOfPath(file)},
                                               {"diagnostics", std::move(diagnostics)}}}});
    }
}

}  // namespace vkr::lsp
