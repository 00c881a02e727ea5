// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Music and sound files the audio tests write themselves, byte by byte or
// through libsndfile: ordinary ones, and ones made to break players.

#include <cstdint>
#include <filesystem>
#include <string>

namespace vkr::test {

// A standard MIDI file of `notes` piano notes of `noteMilliseconds` each; no notes make a
// song of no length.
std::string midiSong(int notes, int noteMilliseconds);
// `tracks` tracks, each holding one note of `noteMilliseconds`, all struck at once.
std::string midiSongOfTracks(int tracks, int noteMilliseconds);
// A header announcing `tracks` tracks before a file that holds one.
std::string midiSongAnnouncingTracks(int tracks);
// A file of one track holding these events (each a delta time and a message), of 500 ticks
// a quarter note at the default tempo: a tick is a millisecond.
std::string midiTrack(const std::string& events);
// 44 bytes: the slowest tempo, then a note held for the longest delta a file can hold
// (some 540 days).
std::string slowestMidiSong();
// `notes` notes struck at one moment, released a tenth of a second later.
std::string midiChord(int notes);

// The 44-byte header of a WAV file of PCM samples as declared; the data is the caller's.
std::string waveHeader(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits,
                       std::uint32_t dataBytes, std::uint32_t riffBytes);
std::string waveHeader(std::uint32_t sampleRate, std::uint16_t channels, std::uint16_t bits,
                       std::uint32_t dataBytes);

// A steady tone whose loudest sample is about `level`, written by libsndfile in the format of
// the file's extension (wav, ogg, mp3). False when libsndfile cannot write it.
bool writeTone(const std::filesystem::path& file, double seconds, int level, int sampleRate = 44100,
               int channels = 2);
// An Ogg Vorbis tone whose header declares `sampleRate` (its pages' checksums right).
bool writeOggDeclaring(const std::filesystem::path& file, std::uint32_t sampleRate);
// A valid Ogg Vorbis file of about `bytes`: a minute of loud noise chained again and again, each
// link a stream of its own.
bool writeLongOgg(const std::filesystem::path& file, std::uintmax_t bytes);
// A WAV file of `bytes` in all, of 8-bit mono samples at 44.1 kHz, sparse on the disk.
void writeSparseEightBitWave(const std::filesystem::path& file, std::uintmax_t bytes);

}  // namespace vkr::test
