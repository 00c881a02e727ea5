// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio/midi_song.h"

#include <algorithm>
#include <string_view>

#include "audio/audio_limits.h"

namespace vkr {
namespace {

// Holds until the first tempo event: half a second a quarter note, or 120 quarters a minute.
constexpr double kDefaultMicrosecondsPerQuarter = 500000;
constexpr std::uint8_t kSysex = 0xF0;
constexpr std::uint8_t kEscape = 0xF7;
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kEndOfTrack = 0x2F;
constexpr std::uint8_t kTempo = 0x51;

// Why reading stopped before the end of a track.
struct CutShort {};  // the file ends inside an event
// Unlike CutShort, which read() catches to keep what came before, this and TooManyEvents give up
// the whole song and reach readMidiSong as a fault.
struct Damaged {};   // bytes no MIDI file holds
struct TooManyEvents {};

struct TempoChange {
    std::uint64_t tick;
    double microsecondsPerQuarter;
};

// Empty when the bytes end too soon, so a comparison with a chunk name fails instead of reading
// past the end.
std::string_view text(std::span<const char> bytes, std::size_t offset, std::size_t length) {
    if (bytes.size() < offset + length) return {};
    return {bytes.data() + offset, length};
}

// The caller makes sure that the bytes exist and that `size` is at most 4. The three bytes 07 A1
// 20 give 500000.
std::uint32_t bigEndian(std::span<const char> bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two. The low four bits are the channel: 0xC5 counts as 0xC0.
int dataBytesOf(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// System common and real-time messages have no place in a file; they are passed over.
int systemMessageLength(std::uint8_t status) {
    if (status == 0xF1 || status == 0xF3) return 1;
    return status == 0xF2 ? 2 : 0;
}

// Gathers the events of all tracks into one list stamped with ticks, then sorts and times them
// together, since a tempo change in one track governs the others. Good for one read(), which moves
// the results out. The bytes are not owned and must outlive the reader.
class SongReader {
  public:
    explicit SongReader(std::span<const char> bytes) : bytes_(bytes) {}

    // Walks the chunks by their declared lengths. Chunks other than "MTrk" are stepped over and do
    // not count as tracks; fewer tracks than the header promises are accepted, as long as there is
    // one.
    MidiSong read(int tracks, int ticksPerQuarter, std::size_t firstChunk) {
        std::size_t chunk = firstChunk;
        int tracksRead = 0;
        try {
            while (tracksRead < tracks && chunk + 8 <= bytes_.size()) {
                const std::size_t body = chunk + 8;
                // In 64 bits, so that a declared length near 2^32 cannot wrap round to an earlier
                // place.
                const std::uint64_t end = body + std::uint64_t{bigEndian(bytes_, chunk + 4, 4)};
                if (text(bytes_, chunk, 4) == "MTrk") {
                    readTrack(body, std::min<std::uint64_t>(end, bytes_.size()));
                    ++tracksRead;
                }
                // A chunk that claims more than the file holds is the last; its track has been
                // read as far as the bytes go.
                if (end > bytes_.size()) break;
                chunk = static_cast<std::size_t>(end);
            }
        } catch (const CutShort&) {
            ++tracksRead;  // the file ends inside this track: it plays up to there
        }
        if (tracksRead == 0) throw Damaged{};
        return timed(ticksPerQuarter);
    }

  private:
    std::uint8_t next() {
        if (at_ >= bytes_.size()) throw CutShort{};
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

    // A set top bit marks a status byte, which cannot stand where data is due.
    std::uint8_t nextData() {
        const std::uint8_t value = next();
        if (value & 0x80) throw Damaged{};
        return value;
    }

    // Variable-length number: seven bits a byte, highest first, the top bit meaning that more
    // follow. 81 48 gives 1 * 128 + 72 = 200. Four bytes are the most allowed, so values stay
    // below 2^28.
    std::uint32_t nextQuantity() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t part = next();
            value = (value << 7) | (part & 0x7F);
            if (!(part & 0x80)) return value;
        }
        throw Damaged{};
    }

    std::size_t skip(std::uint32_t length) {
        // Subtracting from the size avoids overflow in at_ + length; at_ never exceeds the size.
        if (bytes_.size() - at_ < length) throw CutShort{};
        const std::size_t start = at_;
        at_ += length;
        return start;
    }

    // Events are read up to the end of track, or to the track's declared end; an event begun
    // before that end may run past it, as long as the file holds it.
    void readTrack(std::size_t start, std::size_t end) {
        at_ = start;
        std::uint64_t tick = 0;
        // Running status does not carry over from one track to the next.
        running_ = 0;
        bool ended = false;
        while (!ended && at_ < end) {
            tick += nextQuantity();
            ended = readEvent(tick);
            count();
            // Comes after the event, so one cut short adds no length, while the delta before an
            // end of track does: a closing silence counts.
            songTicks_ = std::max(songTicks_, tick);
        }
    }

    void count() {
        // Counts over all tracks, meta and skipped events included, so the limit bounds the work
        // of reading and not just the events kept.
        if (++eventsRead_ > kMostMidiEvents) throw TooManyEvents{};
    }

    // True at the end of the track.
    bool readEvent(std::uint64_t tick) {
        std::uint8_t status = next();
        if (status < 0x80) {
            // A data byte with no channel message before it in this track has nothing to belong
            // to.
            if (running_ == 0) throw Damaged{};
            // After 90 3C 40, the bytes 3E 40 following the next delta are another 0x90 message:
            // 3E is given back and read again as data1.
            --at_;  // the byte is the first data byte of a message of the running status
            status = running_;
        }
        if (status < kSysex) {
            // Only channel messages are remembered; sysex and meta events leave the running status
            // as it was.
            running_ = status;
            addChannelMessage(tick, status);
        } else if (status == kSysex) {
            addSysex(tick);
        } else if (status == kEscape) {
            // Escaped bytes are passed over and do not reach the song.
            skip(nextQuantity());
        } else if (status == kMeta) {
            return readMeta(tick);
        } else {
            skip(systemMessageLength(status));
        }
        return false;
    }

    void addChannelMessage(std::uint64_t tick, std::uint8_t status) {
        MidiEvent event{.seconds = double(tick), .status = status};
        event.data1 = nextData();
        if (dataBytesOf(status) == 2) event.data2 = nextData();
        events_.push_back(event);
    }

    void addSysex(std::uint64_t tick) {
        const std::uint32_t length = nextQuantity();
        const std::size_t start = skip(length);
        std::uint32_t kept = length;
        // The closing F7 is dropped from what is kept: a length of 5 with 7E 7F 09 01 F7 keeps 4
        // bytes. One without it is kept whole.
        if (kept > 0 && static_cast<std::uint8_t>(bytes_[start + kept - 1]) == kEscape) --kept;
        // The event refers to its bytes by offset into sysex_, so it stays right when that vector
        // grows or is moved into the song. The offset is taken before the bytes are appended.
        events_.push_back({.seconds = double(tick),
                           .status = kSysex,
                           .sysexStart = static_cast<std::uint32_t>(sysex_.size()),
                           .sysexLength = kept});
        sysex_.insert(sysex_.end(), bytes_.begin() + start, bytes_.begin() + start + kept);
    }

    bool readMeta(std::uint64_t tick) {
        const std::uint8_t type = next();
        const std::uint32_t length = nextQuantity();
        // The data is skipped whatever the type, so unknown meta events are passed over and
        // reading goes on right after them.
        const std::size_t start = skip(length);
        if (type == kEndOfTrack) return true;
        if (type == kTempo) {
            if (length < 3) throw Damaged{};
            const std::uint32_t tempo = bigEndian(bytes_, start, 3);
            // A tempo of zero would make time stand still for all that follows.
            if (tempo == 0) throw Damaged{};
            tempos_.push_back({tick, double(tempo)});
        }
        return false;
    }

    // Every event's tick turned into seconds through the tempo changes of all tracks.
    MidiSong timed(int ticksPerQuarter) {
        // The events' seconds hold their ticks until now: exact in a double, as no song
        // reaches 2^53 ticks (at most 2^28 a delta and kMostMidiEvents deltas).
        std::stable_sort(
            events_.begin(), events_.end(),
            [](const MidiEvent& a, const MidiEvent& b) { return a.seconds < b.seconds; });
        // Stable, so of several changes at one tick the last read wins, just as simultaneous
        // events keep the order of their tracks.
        std::stable_sort(
            tempos_.begin(), tempos_.end(),
            [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        Clock clock(ticksPerQuarter, tempos_);
        for (MidiEvent& event : events_)
            event.seconds = clock.secondsAt(static_cast<std::uint64_t>(event.seconds));
        MidiSong song;
        // Asked last, as the clock cannot go back: no event lies past songTicks_.
        song.seconds = clock.secondsAt(songTicks_);
        // A song whose deltas are all zero has no length and is refused.
        if (song.seconds <= 0) throw Damaged{};
        song.events = std::move(events_);
        song.sysex = std::move(sysex_);
        return song;
    }

    // Seconds from ticks, asked in rising order of ticks.
    class Clock {
      public:
        Clock(int ticksPerQuarter, const std::vector<TempoChange>& tempos)
            : ticksPerQuarter_(ticksPerQuarter), tempos_(tempos) {}

        // Applies each tempo change up to and including `tick`, closing the stretch before it at
        // the old tempo. With 480 ticks a quarter and a change to 250000 at tick 480, tick 960
        // falls at 0.5 + 0.25 = 0.75 seconds.
        double secondsAt(std::uint64_t tick) {
            while (next_ < tempos_.size() && tempos_[next_].tick <= tick) {
                advanceTo(tempos_[next_].tick);
                microsecondsPerQuarter_ = tempos_[next_++].microsecondsPerQuarter;
            }
            advanceTo(tick);
            return seconds_;
        }

      private:
        void advanceTo(std::uint64_t tick) {
            // The difference is unsigned, so `tick` must not lie before tick_; sorted events and
            // tempos see to that.
            seconds_ += double(tick - tick_) * microsecondsPerQuarter_ / 1e6 / ticksPerQuarter_;
            tick_ = tick;
        }

        const int ticksPerQuarter_;
        // Refers to the reader's own list, which must stay unchanged while the clock runs.
        const std::vector<TempoChange>& tempos_;
        std::size_t next_ = 0;
        std::uint64_t tick_ = 0;
        double seconds_ = 0;
        double microsecondsPerQuarter_ = kDefaultMicrosecondsPerQuarter;
    };

    std::span<const char> bytes_;
    std::size_t at_ = 0;
    std::uint8_t running_ = 0;
    std::size_t eventsRead_ = 0;
    // The furthest tick of any track, which sets the song's length.
    std::uint64_t songTicks_ = 0;
    std::vector<MidiEvent> events_;
    std::vector<std::uint8_t> sysex_;
    std::vector<TempoChange> tempos_;
};

}  // namespace

// Recognises a RIFF wrapper as well, while readMidiSong takes only data that begins with "MThd".
bool looksLikeMidi(std::span<const char> bytes) {
    return text(bytes, 0, 4) == "MThd" ||
           (text(bytes, 0, 4) == "RIFF" && text(bytes, 8, 4) == "RMID");
}

std::variant<MidiSong, MidiFault> readMidiSong(std::span<const char> bytes) {
    // Fourteen bytes are the chunk's name and length (8) and the three fields read below (6).
    if (text(bytes, 0, 4) != "MThd" || bytes.size() < 14) return MidiFault::Unplayable;
    const std::uint32_t headerLength = bigEndian(bytes, 4, 4);
    const std::uint32_t format = bigEndian(bytes, 8, 2);
    const std::uint32_t tracks = bigEndian(bytes, 10, 2);
    const std::uint32_t division = bigEndian(bytes, 12, 2);
    // A division with its top bit set counts SMPTE frames, which no synthesiser here times.
    if (headerLength < 6 || format > 2 || division == 0 || (division & 0x8000))
        return MidiFault::Unplayable;
    if (tracks > kMostMidiTracks) return MidiFault::TooManyTracks;
    try {
        // The first chunk follows the header's declared length, usually at 8 + 6 = 14, so a longer
        // header is stepped over. If that lies past the end, no track is found and the song is
        // unplayable.
        return SongReader(bytes).read(int(tracks), int(division), 8 + std::size_t{headerLength});
    } catch (const Damaged&) {
        return MidiFault::Unplayable;
    } catch (const TooManyEvents&) {
        return MidiFault::TooManyEvents;
    }
}

}  // namespace vkr
