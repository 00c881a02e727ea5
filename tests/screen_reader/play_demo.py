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
import threading
import time
import tty

SKIPPED = 77

# The play, key by key. "focus" marks the keys after which the focus must be
# back in the story ("list": on the inventory list, still open); "wait" lets
# the shake run out.
PLAY = [
    ("Return", None),  # the title window's «Запустить сценарий»
    ("space", None),
    ("space", None),  # the name is asked
    ("Return", "focus"),  # the name suggested
    ("space", None),
    ("space", None),  # «Куда пойти?»
    ("1", None),
    ("Return", "focus"),
    ("space", None),
    ("space", None),
    ("space", None),  # «Что вы сделаете?»
    ("1", None),
    ("Return", "focus"),  # grandfather gives the key
    ("space", None),
    ("space", None),  # the question again
    ("i", None),  # the inventory, its list at once
    ("Down", None),  # the first item's card
    ("Escape", "list"),  # the card closed
    ("i", "focus"),  # the list closed
    ("2", None),
    ("Return", "focus"),  # the matches
    ("space", None),
    ("4", None),
    ("Return", "focus"),  # up the tower
    ("space", None),
    ("space", None),
    ("space", None),  # the wave: the tower shakes
    ("wait", None),
    ("space", None),
    ("space", None),  # the lamp room
    ("space", None),  # the brass plate's box
    ("Return", "focus"),
    ("space", None),
    ("space", None),  # «Что сделать сначала?»
    ("3", None),
    ("Return", None),  # «Сохранить игру»: its box
    ("Return", None),  # its OK: the slots window, slot 1 saved before the play
    ("Tab", None),  # slot 1's «Сохранить»: its time
    ("Escape", "focus"),  # the slots window closed
    ("space", None),
    ("space", None),  # the question again
    ("2", None),
    ("Return", "focus"),  # the window closed first
    *[("space", None)] * 12,  # the lamp lit, the dawn, the grandfather
    ("3", None),
    ("Return", "focus"),  # «Завершить игру»
    ("space", None),  # the last box
    ("Return", None),  # its OK ends the program
]

# The controls the story may leave the focus on.
FOCUS = {"focus": {"Повествование", "Текст вопроса", "Имя"}, "list": {"Список вещей"}}


def fail(message):
    print("screen reader test: " + message, file=sys.stderr)
    keep_logs()
    sys.exit(1)


def keep_logs():
    """Orca's and speech-dispatcher's logs, and the recording, kept in the
    folder VKR_SCREEN_READER_LOGS names, when it does."""
    keep = os.environ.get("VKR_SCREEN_READER_LOGS")
    work = os.path.join(os.environ.get("VKR_ISOLATED", ""), "play")
    if not keep or not os.path.isdir(work):
        return
    os.makedirs(keep, exist_ok=True)
    for name in ("orca.log", "play.acts"):
        if os.path.exists(os.path.join(work, name)):
            shutil.copy(os.path.join(work, name), keep)
    speech = os.path.join(os.environ.get("VKR_SPEECH_LOG", ""), "speech-dispatcher.log")
    if os.path.exists(speech):
        shutil.copy(speech, keep)


def missing_parts():
    missing = [tool for tool in ("orca", "xdotool", "speech-dispatcher") if not shutil.which(tool)]
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    return missing


class Log:
    """A file another process writes, read as it grows."""

    def __init__(self, path):
        self.path = path

    def text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def size(self):
        try:
            return os.path.getsize(self.path)
        except FileNotFoundError:
            return 0


def terminal_into(path):
    """A terminal whose output goes on into the file, line by line: Orca
    writes its debug file in blocks unless the file is a terminal."""
    leader, follower = os.openpty()
    tty.setraw(follower)
    name = os.ttyname(follower)

    def copy():
        with open(path, "ab", buffering=0) as log:
            while True:
                try:
                    data = os.read(leader, 65536)
                except OSError:
                    return
                if not data:
                    return
                log.write(data)

    threading.Thread(target=copy, daemon=True).start()
    return name


def alone_on_its_bus(env, work):
    """Orca will not start while another of the user's runs anywhere (it asks
    pgrep), though each listens on its own accessibility bus: this one is
    told of none, so that tests run side by side, and beside the user's."""
    tools = os.path.join(work, "bin")
    os.makedirs(tools)
    with open(os.path.join(tools, "pgrep"), "w") as pgrep:
        pgrep.write('#!/bin/sh\n[ "$3" = "-x" ] && [ "$4" = orca ] && exit 1\n'
                    'exec /usr/bin/pgrep "$@"\n')
    os.chmod(os.path.join(tools, "pgrep"), 0o755)
    return dict(env, PATH=tools + os.pathsep + env["PATH"])


def wait_for(what, condition, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    fail("waited in vain for " + what)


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


def spoken_by_orca(log_text):
    lines = re.findall(r"SPEECH OUTPUT: '(.*)'", log_text)
    return " ".join(lines)


def expected_from_walk(walk, replay_folder, acts):
    """What the play showed so far, as vkr-walk replays its recording: the
    texts a screen reader must say, in order (a question's and a card's
    pieces each on their own), and the narrations among them."""
    transcript = subprocess.run([walk, replay_folder, acts], capture_output=True, text=True,
                                cwd=os.path.dirname(replay_folder))
    if transcript.returncode != 0 and "bad act" in transcript.stdout:
        fail("vkr-walk could not replay the recording: " + transcript.stdout[-300:])
    expected, narrations, previous = [], [], ""
    for line in transcript.stdout.splitlines():
        field, _, value = line.partition(": ")
        if field == "narration":
            text = value.replace("\\n", "\n")
            new = text[len(previous) + 1:] if text.startswith(previous + "\n") else text
            previous = text
            if new.strip():
                expected.append(new.strip())
                narrations.append(new.strip())
        elif field in ("choice", "message", "confirm") or re.fullmatch(r"answer \d", field):
            expected.append(value)
        elif field == "name":
            expected += ["Введите имя:", value]
        elif field == "item card":
            card = re.fullmatch(r"(.*?), (Кол: -?\d+), (.*), picture .*", value)
            expected += list(card.groups())
    return expected, narrations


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


def said_in_order(spoken, expected):
    """How many of the expected texts were said, in order."""
    at = 0
    for count, text in enumerate(expected):
        found = spoken.find(text, at)
        if found < 0:
            return count
        at = found + len(text)
    return len(expected)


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


def main():
    player, walk, scenario = (os.path.abspath(a) for a in sys.argv[1:4])
    missing = missing_parts()
    if missing:
        print("skipped: the screen reader test needs " + ", ".join(missing))
        return SKIPPED
    work = os.path.join(os.environ["VKR_ISOLATED"], "play")
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, LC_ALL="C.UTF-8", SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=os.path.join(home, ".local/share"))
    started = time.monotonic()

    orca_log = Log(os.path.join(work, "orca.log"))
    orca = subprocess.Popen(["orca", "--debug-file=" + terminal_into(orca_log.path), "-u",
                             os.path.join(home, "orca")], env=alone_on_its_bus(env, work),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("Orca to start", lambda: "Screen reader on." in orca_log.text())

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

    def settle(key, windows_before):
        """After a key: until Orca has said, in order, all that the play
        showed so far (as vkr-walk replays the recording), and the key had
        its effect (an act recorded, or a window shown or closed); then until
        Orca's log rests for a moment."""
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            desktop.settle()
            expected = expected_so_far()
            spoken = spoken_by_orca(orca_log.text())
            answered = (key == "Tab" or acts_size() != acts_before or
                        desktop.windows() != windows_before)
            if said_in_order(spoken, expected) == len(expected) and (answered or game.poll()):
                break
            time.sleep(0.2)
        else:
            if not answered:
                fail("the key %s did nothing" % key)
            missing = expected[said_in_order(spoken, expected)]
            fail("Orca did not say «%s»; it said last: «%s»" % (missing, spoken[-300:]))
        quiet_since, size = time.monotonic(), -1
        while time.monotonic() - quiet_since < 0.3 and game.poll() is None:
            if orca_log.size() != size:
                quiet_since, size = time.monotonic(), orca_log.size()
            time.sleep(0.05)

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
        settle(key, windows_before)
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
    keep_logs()
    return 0


if __name__ == "__main__":
    sys.exit(main())
