# SPDX-License-Identifier: GPL-2.0-or-later
"""The demo «Маяк» played to its end with the keyboard alone, with the real
screen reader listening: Orca, over at-spi2-core, speaking through a
speech-dispatcher of the test's own, and the player reading aloud too.

It checks what a blind player gets:
- Orca's debug output (its SPEECH OUTPUT lines) holds, in order, every
  narration the game showed, each question with all its answers, the name
  prompt, each item card opened and each message box's text, as vkr-walk
  tells them when it replays the recording of this very play, and the time
  of a saved slot in the slots window;
- after each answer, name, box and item card, the object that has the focus
  on the accessibility bus is the narration, a question or the name field;
- speech-dispatcher's log of the player's own reading aloud: every narration
  line sent once, nothing cancelled but at a key that goes on, nothing sent
  after the game window closed, and what was being said stopped then.

Run it under tests/isolated.sh --accessibility --speech-server:
    play_demo.py PLAYER WALK SCENARIO_DIR
Ends with 77 (skipped), saying why, where the screen reader is missing."""

import os
import re
import shutil
import subprocess
import sys
import time

from orca_session import (DEMO_PLAY, SKIPPED, TestFailed, expected_from_walk, fail, keep_logs,
                          missing_parts, settle, spoken_by_orca, start_orca, said_in_order,
                          wait_for, Log)

PLAY = [(key, desktop) for key, desktop, _ in DEMO_PLAY]

# The controls the story may leave the focus on.
FOCUS = {"focus": {"Повествование", "Текст вопроса", "Имя"}, "list": {"Список вещей"}}


class Desktop:
    """What a window manager does for the test: the newest window of the
    player gets the keyboard, and when it closes, the one before it."""

    def __init__(self, pid):
        self.pid = pid
        self.stack = []
        self.focused = None  # the window it last gave the keyboard

    def windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                               capture_output=True, text=True).stdout.split()
        return [w for w in found if self.has_size(w)]

    @staticmethod
    def has_size(window):
        shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                               capture_output=True, text=True).stdout
        return "WIDTH=1\n" not in shape and "WIDTH=" in shape

    def settle(self):
        shown = self.windows()
        self.stack = [w for w in self.stack if w in shown]
        self.stack += [w for w in shown if w not in self.stack]
        if self.stack and self.stack[-1] != self.focused:
            subprocess.run(["xdotool", "windowfocus", "--sync", self.stack[-1]],
                           capture_output=True)
            self.focused = self.stack[-1]


def focused_control(pid):
    """The name of the object with the focus in the player's active window,
    as the accessibility bus has it."""
    import pyatspi

    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        for window in app:
            if window is not None and window.getState().contains(pyatspi.STATE_ACTIVE):
                found = pyatspi.findDescendant(
                    window, lambda o: o.getState().contains(pyatspi.STATE_FOCUSED))
                return found.name if found else None
    return None


# The demo played to the lamp room and saved in slot 1, so that the slots
# window has a time to tell.
SAVED_BEFORE = ["next", "next", "name Саша", "next", "next", "choose 1", "next", "next", "next",
                "choose 1", "next", "next", "choose 2", "next", "choose 4", "next", "next", "next",
                "time 2000", "next", "next", "next", "next", "next", "choose 3", "ok", "save 1"]


def save_before_the_play(walk, folder):
    acts = os.path.join(os.path.dirname(folder), "saved-before.acts")
    with open(acts, "w", encoding="utf-8") as file:
        file.write("\n".join(SAVED_BEFORE) + "\n")
    subprocess.run([walk, folder, acts], capture_output=True, check=True,
                   cwd=os.path.dirname(folder))
    if not os.path.exists(os.path.join(folder, "saves", "sv1.gms")):
        fail("the demo was not saved before the play")


# A line of speech-dispatcher's log: "[time] speechd:   19:DATA:|text". Its
# times are not to be trusted to the second (the seconds and microseconds
# come from two clock readings), so the play is put beside the log by the
# log's length at each key.
LOG_LINE = re.compile(rb"^\[[^]]*\] speechd:\s+(\d+):DATA:\|(.*)$")


def player_commands(log_path):
    """The player's own commands to speech-dispatcher, each with where it
    ends in the log: ("say", text) and ("cancel", None)."""
    client, commands, saying, offset = None, [], False, 0
    with open(log_path, "rb") as log:
        for raw in log:
            offset += len(raw)
            match = LOG_LINE.match(raw.rstrip(b"\r\n"))
            if not match:
                continue
            fd, data = match.group(1), match.group(2).decode("utf-8", errors="replace")
            if "CLIENT_NAME" in data and "QTextToSpeech" in data:
                client = fd
            if fd != client:
                continue
            if saying and data != ".":
                commands.append((offset, "say", data))
                saying = False
            elif data.upper() == "SPEAK":
                saying = True
            elif data.upper().startswith(("CANCEL", "STOP")):
                commands.append((offset, "cancel", None))
    return commands


def check_reading_aloud(commands, narrations, going_on):
    """going_on: the log's length at each key that goes on; the last one
    ends the program."""
    said = [text for _, kind, text in commands if kind == "say"]
    if not said:
        fail("the player read nothing aloud")
    for text in narrations:
        if said.count(text) != 1:
            fail("read aloud %d times, not once: «%s»" % (said.count(text), text))
    # A text is never cancelled before the next key that goes on.
    for at, (where, kind, text) in enumerate(commands):
        if kind != "say":
            continue
        if where > going_on[-1]:
            fail("read aloud after the game window closed: «%s»" % text)
        next_key = min([key for key in going_on if key > where] or [going_on[-1]])
        cancel = next((c for c, k, _ in commands[at + 1:] if k == "cancel"), None)
        if cancel is not None and cancel < next_key:
            fail("«%s» cancelled before the next key" % text)
    if not any(kind == "cancel" and where > going_on[-1] for where, kind, _ in commands):
        fail("reading aloud did not stop when the game window closed")
    print("read aloud: %d texts, %d cancellations, none before the next key" %
          (len(said), sum(1 for c in commands if c[1] == "cancel")))


def play(player, walk, scenario, work):
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, LC_ALL="C.UTF-8", SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=os.path.join(home, ".local/share"))
    started = time.monotonic()

    orca, orca_log = start_orca(env, work, home)

    own = os.path.join(work, "scenaries", os.path.basename(scenario))
    shutil.copytree(scenario, own)
    save_before_the_play(walk, own)
    with open(os.path.join(work, "config.ini"), "w", newline="") as config:
        config.write("[player]\r\nspeech=1\r\n")  # reading aloud on
    acts = os.path.join(work, "play.acts")
    game = subprocess.Popen([player, "--record", acts, own], cwd=work, env=env)
    desktop = Desktop(game.pid)

    replay = os.path.join(work, "replay", "scenaries", os.path.basename(scenario))
    shutil.copytree(scenario, replay)

    def acts_size():
        return os.path.getsize(acts) if os.path.exists(acts) else 0

    replayed = {}  # the expected texts by the recording's length

    def expected_so_far():
        size = acts_size()
        if size not in replayed:
            replayed[size] = expected_from_walk(walk, replay, acts)[0]
        return replayed[size]

    def answered(key, windows_before, acts_before):
        """The key had its effect: an act recorded, or a window shown or
        closed."""
        desktop.settle()
        return key == "Tab" or acts_size() != acts_before or desktop.windows() != windows_before

    wait_for("the title window", lambda: desktop.windows())
    speech_log = Log(os.path.join(os.environ["VKR_SPEECH_LOG"], "speech-dispatcher.log"))
    # Ready once it has taken its Russian voice, some seconds after it starts.
    wait_for("the player's speech engine",
             lambda: re.search(r"QTextToSpeech(.|\n)*SET SELF LANGUAGE ru", speech_log.text()))
    wait_for("Orca to read the title window", lambda: "push button" in orca_log.text())
    going_on, focus_seen = [], []
    for key, check in PLAY:
        if game.poll() is not None:
            fail("the player ended before the key %s" % key)
        desktop.settle()
        windows_before = desktop.windows()
        acts_before = acts_size()
        if key == "wait":
            time.sleep(2.5)
            continue
        if key in ("space", "Return"):
            going_on.append(speech_log.size())
        subprocess.run(["xdotool", "key", key], check=True)
        settle(key, orca_log, expected_so_far,
               lambda: answered(key, windows_before, acts_before), lambda: game.poll() is None)
        if check:
            control = focused_control(game.pid)
            focus_seen.append(control)
            if control not in FOCUS[check]:
                fail("after the key %s the focus is on «%s»" % (key, control))
    try:
        game.wait(timeout=15)
    except subprocess.TimeoutExpired:
        fail("the player did not end with its last box")
    time.sleep(1)  # anything the player would still send, it has sent
    orca.terminate()
    orca.wait(timeout=10)
    played = time.monotonic() - started

    expected, narrations = expected_from_walk(walk, replay, acts)
    if said_in_order(spoken_by_orca(orca_log.text()), expected) != len(expected):
        fail("Orca did not say all the play showed")
    print("Orca said, in order, all %d texts of the play (%d narrations)" %
          (len(expected), len(narrations)))
    saved_at = re.search(r"Сохранено \d\d\.\d\d\.\d{4} \d\d:\d\d", spoken_by_orca(orca_log.text()))
    if not saved_at:
        fail("Orca did not say when slot 1 was saved")
    print("the slots window: «%s»" % saved_at.group(0))
    print("the focus after each answer, name, box and card: " + ", ".join(focus_seen))
    check_reading_aloud(player_commands(speech_log.path), narrations, going_on)
    print("played in %.1f s" % played)


def main():
    player, walk, scenario = (os.path.abspath(a) for a in sys.argv[1:4])
    missing = missing_parts([])
    if missing:
        print("skipped: the screen reader test needs " + ", ".join(missing))
        return SKIPPED
    work = os.path.join(os.environ["VKR_ISOLATED"], "play")
    speech_log = os.path.join(os.environ.get("VKR_SPEECH_LOG", ""), "speech-dispatcher.log")
    try:
        play(player, walk, scenario, work)
        return 0
    except TestFailed as failure:
        print("screen reader test: %s" % failure, file=sys.stderr)
        return 1
    finally:
        keep_logs(work, ["orca.log", "play.acts", speech_log])


if __name__ == "__main__":
    sys.exit(main())
