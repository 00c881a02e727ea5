// SPDX-License-Identifier: GPL-2.0-or-later
// The web player's engine: vkr-walk's act engine on the core, with acts that
// come from the page (the player's, or window.vkrTest's) and every effect
// told to the page. The page calls vkr_play and then hands over acts as they
// come; the engine waits for each without blocking the browser.

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "effects.h"
#include "front_end.h"
#include "interpreter/media_manifest.h"
#include "media_backends.h"
#include "persistence/config_file.h"
#include "scenario/errors.h"
#include "transcript_screen.h"
#include "walk.h"
#include "web_player.h"
#include "web_screen.h"

namespace vkr::web {
namespace {

// clang-format off
// The page's next act, or null when there will be none: the page has gone.
EM_ASYNC_JS(char*, nextActFromPage, (), {
    const act = await Module.vkrNextAct();
    return act === null ? 0 : allocateUTF8(act);
});
// clang-format on

// The acts as a stream vkr-walk reads, a line each, as the page sends them.
class ActsFromPage : public std::streambuf {
  protected:
    int_type underflow() override {
        char* act = nextActFromPage();
        if (!act) return traits_type::eof();
        line_ = std::string(act) + '\n';
        std::free(act);
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

  private:
    std::string line_;
};

// What the transcript screen prints, kept for the page's tests; a person's
// play keeps none.
std::ostringstream& transcript() {
    static std::ostringstream lines;
    return lines;
}
std::ostream& nowhere() {
    static std::ostream lines(nullptr);
    return lines;
}

enum PlayFlags { kAutostart = 1, kContinue = 2, kPersonPlays = 4, kAutosave = 8 };

}  // namespace
}  // namespace vkr::web

// The game of the scenario folder (in the engine's file system), played to
// its end; the walk's exit status. manifest: the media manifest's file;
// flags: PlayFlags. A person plays in real time, the page's tests as
// vkr-walk plays (maxSteps as its --max-steps, kAutosave as its --autosave,
// actsName, when given, the acts file that a failure names).
extern "C" EMSCRIPTEN_KEEPALIVE int vkr_play(const char* folder, const char* manifest, int flags,
                                             long maxSteps, const char* actsName) {
    using namespace vkr;
    std::optional<MediaManifest> answers;
    try {
        if (*manifest) answers = MediaManifest::read(manifest);
    } catch (const Error& error) {
        web::Effect("error").text("text", error.what()).send();
        return 2;
    }
    std::unique_ptr<web::WebScreen> front;
    web::PageFrontEnd person;
    WalkOptions options;
    options.scenarioDir = folder;
    options.autostart = (flags & web::kAutostart) != 0;
    options.continueGame = (flags & web::kContinue) != 0;
    // A person has the autosave as on the desktop; a test asks for it.
    options.autosave = (flags & (web::kContinue | web::kAutosave | web::kPersonPlays)) != 0;
    options.maxSteps = maxSteps;
    if (actsName) options.actsName = actsName;
    if (flags & web::kPersonPlays) options.frontEnd = &person;
    options.setUp = [&](TranscriptScreen& screen) {
        front = std::make_unique<web::WebScreen>(screen);
        screen.setFront(&front->screen());
        if (answers) useMediaManifest(screen, *answers);
        web::usePagePlayers(screen);
    };
    web::ActsFromPage source;
    std::istream acts(&source);
    return walk(options, acts, options.frontEnd ? web::nowhere() : web::transcript());
}

// The transcript printed since the last call (UTF-8); valid until the next.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vkr_take_transcript() {
    static std::string taken;
    taken = vkr::web::transcript().str();
    vkr::web::transcript().str({});
    return taken.c_str();
}

// The options as config.ini in the current folder holds them (the page's
// options window before a game runs): a JSON object, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vkr_options() {
    static std::string json;
    vkr::Options options;
    vkr::PlayerSettings player;
    vkr::loadOptions(options);
    vkr::loadPlayerSettings(player);
    json = vkr::web::optionsJson(options, player);
    return json.c_str();
}

// An option set in config.ini while no game runs (a game takes "option NAME
// VALUE" acts): 1 when set, 0 for no such option.
extern "C" EMSCRIPTEN_KEEPALIVE int vkr_set_option(const char* name, int on) {
    vkr::Options options;
    vkr::PlayerSettings player;
    vkr::loadOptions(options);
    vkr::loadPlayerSettings(player);
    return vkr::web::setOption(options, player, name, on != 0) ? 1 : 0;
}
