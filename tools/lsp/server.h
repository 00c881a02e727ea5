// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// vkr-lsp: the language server of the scenario language. It keeps the files
// the editor has open, answers its requests, and after each change (once
// the typing has paused) publishes vkr-check's findings for the scenario of
// the changed file.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "document.h"
#include "json.h"
#include "scenario_checks.h"

namespace vkr::lsp {

class Server {
  public:
    using Send = std::function<void(const Json&)>;
    Server(check::MediaDecoders decoders, Send send);

    // One message from the client.
    void handle(const Json& message);
    // Whether checks wait for the typing to pause; run them.
    bool checksPending() const { return !pending_.empty(); }
    void runPendingChecks();
    // The exit notification came: the status to end with.
    std::optional<int> exitStatus() const { return exitStatus_; }

  private:
    // The result of a request; none for a method the server does not know.
    std::optional<Json> answer(const std::string& method, const Json& params);
    void notice(const std::string& method, const Json& params);
    void opened(const Json& params);
    void changed(const Json& params);
    void closed(const Json& params);
    void checkLater(const std::filesystem::path& file);
    void publish(const std::filesystem::path& folder);
    const Document* document(const Json& params) const;
    static Position positionOf(const Json& params);

    Send send_;
    ScenarioChecks checks_;
    std::map<std::string, std::unique_ptr<Document>> documents_;  // by URI
    std::set<std::filesystem::path> pending_;                     // scenario folders
    std::map<std::filesystem::path, std::set<std::filesystem::path>>
        published_;  // files with findings
    bool shutDown_ = false;
    std::optional<int> exitStatus_;
};

}  // namespace vkr::lsp
