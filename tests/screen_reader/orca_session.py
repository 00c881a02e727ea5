# SPDX-License-Identifier: GPL-2.0-or-later
"""What the tests with the real screen reader share: Orca started on the
test's own accessibility bus with its debug output in a file, what it said
(its SPEECH OUTPUT lines), the texts a play showed as vkr-walk replays its
recording, and the wait after each key until Orca has said them."""

import os
import re
import shutil
import subprocess
import threading
import time
import tty

SKIPPED = 77


# The demo «Маяк» played by keys to its end, as both tests play it: each key
# with what the desktop's test and the web's test check after it. "focus"
# (the desktop) and "story" (the web): the focus is back in the story;
# "list": on the inventory list, still open. "wait" lets the shake run out.
# Tab, pressed on the desktop alone, reaches the time of slot 1, which only
# the desktop's test saves before the play.
ABSENT = "absent"
DEMO_PLAY = [
    ("Return", None, None),  # the title window's «Запустить сценарий»
    ("space", None, None),
    ("space", None, None),  # the name is asked
    ("Return", "focus", "story"),  # the name suggested
    ("space", None, None),
    ("space", None, None),  # «Куда пойти?»
    ("1", None, None),
    ("Return", "focus", "story"),
    ("space", None, None),
    ("space", None, None),
    ("space", None, None),  # «Что вы сделаете?»
    ("1", None, None),
    ("Return", "focus", "story"),  # grandfather gives the key
    ("space", None, None),
    ("space", None, None),  # the question again
    ("i", None, "list"),  # the inventory, its list at once
    ("Down", None, "list"),  # the first item's card
    ("Escape", "list", "list"),  # the card closed
    ("i", "focus", "story"),  # the list closed
    ("2", None, None),
    ("Return", "focus", "story"),  # the matches
    ("space", None, None),
    ("4", None, None),
    ("Return", "focus", "story"),  # up the tower
    ("space", None, None),
    ("space", None, None),
    ("space", None, None),  # the wave: the tower shakes
    ("wait", None, None),
    ("space", None, None),
    ("space", None, None),  # the lamp room
    ("space", None, None),  # the brass plate's box
    ("Return", "focus", "story"),
    ("space", None, None),
    ("space", None, None),  # «Что сделать сначала?»
    ("3", None, None),
    ("Return", None, None),  # «Сохранить игру»: its box
    ("Return", None, None),  # its OK: the slots window (on the desktop, slot 1 saved before the play)
    ("Tab", None, ABSENT),  # slot 1's «Сохранить»: its time
    ("Escape", "focus", None),  # the slots window closed (on the web, the scenario's two boxes)
    ("space", None, None),
    ("space", None, "story"),  # the question again
    ("2", None, None),
    ("Return", "focus", "story"),  # the window closed first
    *[("space", None, None)] * 12,  # the lamp lit, the dawn, the grandfather
    ("3", None, None),
    ("Return", "focus", "story"),  # «Завершить игру»
    ("space", None, None),  # the last box
    ("Return", None, None),  # its OK ends the game
]


class TestFailed(Exception):
    pass


def fail(message):
    raise TestFailed(message)


def keep_logs(work, names):
    """The files named, of the folder work, kept in the folder that
    VKR_SCREEN_READER_LOGS names, when it does."""
    keep = os.environ.get("VKR_SCREEN_READER_LOGS")
    if not keep:
        return
    os.makedirs(keep, exist_ok=True)
    for name in names:
        path = name if os.path.isabs(name) else os.path.join(work, name)
        if os.path.exists(path):
            shutil.copy(path, keep)


def missing_parts(tools):
    missing = [tool for tool in ("orca", "xdotool", "speech-dispatcher", *tools)
               if not shutil.which(tool)]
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


def start_orca(env, work, home):
    """Orca, its debug output in work/orca.log, once it is listening."""
    log = Log(os.path.join(work, "orca.log"))
    orca = subprocess.Popen(["orca", "--debug-file=" + terminal_into(log.path), "-u",
                             os.path.join(home, "orca")], env=alone_on_its_bus(env, work),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("Orca to start", lambda: "Screen reader on." in log.text())
    return orca, log


def spoken_by_orca(log_text):
    lines = re.findall(r"SPEECH OUTPUT: '(.*)'", log_text)
    return " ".join(lines)


def said_in_order(spoken, expected):
    """How many of the expected texts were said, in order."""
    at = 0
    for count, text in enumerate(expected):
        found = spoken.find(text, at)
        if found < 0:
            return count
        at = found + len(text)
    return len(expected)


def expected_from_walk(walk, replay_folder, acts, options=()):
    """What the play showed so far, as vkr-walk replays its recording (with
    the options given): the texts a screen reader must say, in order (a
    question's and a card's pieces each on their own), and the narrations
    among them."""
    transcript = subprocess.run([walk, *options, replay_folder, acts], capture_output=True,
                                text=True, cwd=os.path.dirname(replay_folder))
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


def settle(key, orca_log, expected_so_far, answered, running):
    """After a key: until Orca has said, in order, all that the play showed
    so far (expected_so_far(), which replays the play) and the key had its
    effect (answered()), or the program ended (running() false); then until
    Orca's log rests for a moment. The play is replayed again only once Orca
    has said all it showed at the last replay."""
    deadline = time.monotonic() + 60
    expected = expected_so_far()
    while time.monotonic() < deadline:
        took = answered()
        spoken = spoken_by_orca(orca_log.text())
        if said_in_order(spoken, expected) == len(expected) and (took or not running()):
            expected = expected_so_far()
            if said_in_order(spoken, expected) == len(expected):
                break
        time.sleep(0.1)
    else:
        if not took:
            fail("the key %s did nothing" % key)
        missing = expected[said_in_order(spoken, expected)]
        fail("Orca did not say «%s»; it said last: «%s»" % (missing, spoken[-300:]))
    quiet_since, size = time.monotonic(), -1
    while time.monotonic() - quiet_since < 0.3 and running():
        if orca_log.size() != size:
            quiet_since, size = time.monotonic(), orca_log.size()
        time.sleep(0.05)
