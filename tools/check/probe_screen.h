// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A screen for trying a command block without playing: it keeps the message
// boxes the block shows and stops the block where it would start a nested
// step (a scene switch, a label jump, a choice's reaction line), because
// what runs from there belongs to another line.

#include <ostream>
#include <string>
#include <vector>

#include "interpreter/game.h"
#include "scenario/errors.h"
#include "transcript_screen.h"

namespace vkr::check {

enum class Failure { None, Conversion, File, Other };

struct BlockRun {
    bool nestedStep = false;  // the block got as far as running another line
    Failure failure = Failure::None;
    std::string error;                  // the message of the error that ended the step
    std::vector<std::string> messages;  // the message boxes, in order
    InterpreterState after;             // the interpreter state where the block stopped
};

class ProbeScreen : public TranscriptScreen {
  public:
    ProbeScreen() : TranscriptScreen(silent()) {}

    template <typename Block>
    BlockRun run(const Game& game, Block block) {
        BlockRun result;
        messages_.clear();
        try {
            block();
        } catch (const NestedStep&) {
            result.nestedStep = true;
        } catch (const ConversionError& error) {
            fail(result, Failure::Conversion, error);
        } catch (const FileError& error) {
            fail(result, Failure::File, error);
        } catch (const Error& error) {
            fail(result, Failure::Other, error);
        }
        result.messages = std::move(messages_);
        result.after = game.interp;
        return result;
    }

  protected:
    // A step begins by switching the step timer off; nothing else does.
    void stepTimerSet(bool on) override {
        if (!on) throw NestedStep{};
        TranscriptScreen::stepTimerSet(on);
    }
    void messageShown(const std::string& text) override { messages_.push_back(text); }
    // The transcript's fingerprint of the layer costs a pass over it per line.
    bool fingerprintsDrawings() const override { return false; }

  private:
    struct NestedStep {};

    // The transcript's own lines go nowhere.
    static std::ostream& silent() {
        static std::ostream nowhere(nullptr);
        return nowhere;
    }

    static void fail(BlockRun& result, Failure failure, const Error& error) {
        result.failure = failure;
        result.error = error.what();
    }

    std::vector<std::string> messages_;
};

}  // namespace vkr::check
