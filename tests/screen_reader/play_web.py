# SPDX-License-Identifier: GPL-2.0-or-later
"""The demo «Маяк» in the web player, as vkr-export --web publishes it,
played with the keyboard alone in Debian's Chromium, with the real screen
reader listening: Orca, over at-spi2-core, speaking through a
speech-dispatcher of the test's own.

It checks what a blind player gets in the browser:
- Orca's debug output (its SPEECH OUTPUT lines) holds, in order, every
  narration the page showed, each question with all its answers, the name
  prompt, the item card opened and each message box's text, as vkr-walk
  tells them when it replays the acts the page handed its engine;
- after each answer, name, box and card, Orca's focus is on the story: the
  narration, a question or the name field (the inventory list while it is
  open);
- the end of the game is said.

Run it under tests/isolated.sh --accessibility --speech-server:
    play_web.py VKR_EXPORT ENGINE_DIR SOURCE_DIR
(vkr-walk beside vkr-export; Chromium is VKR_CHROMIUM, or
/usr/bin/chromium). Ends with 77 (skipped), saying why, where the screen
reader or Chromium is missing."""

import fcntl
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

from orca_session import (ABSENT, DEMO_PLAY, SKIPPED, TestFailed, expected_from_walk, fail,
                          keep_logs, missing_parts, said_in_order, settle, spoken_by_orca,
                          start_orca, wait_for)

PLAY = [(key, web) for key, _, web in DEMO_PLAY if web != ABSENT]

# Orca's focus, as its debug output tells it: [role | name].
STORY = {"Повествование", "Текст вопроса", "Имя"}
LIST_ROLES = {"list box", "list item"}
FOCUS_LINE = re.compile(r"locusOfFocus: \[([^]|]*) \| ([^]]*)\]")


class DevTools:
    """Chromium's DevTools protocol on the pipe that --remote-debugging-pipe
    opens (its descriptors 3 and 4): JSON messages, each ended by a NUL."""

    def __init__(self, to_browser, from_browser):
        self.out = os.fdopen(to_browser, "wb")
        self.answers, self.next_id = {}, 0
        self.arrived = threading.Condition()
        threading.Thread(target=self.read, args=(from_browser,), daemon=True).start()

    def read(self, fd):
        pending = b""
        while True:
            data = os.read(fd, 65536)
            if not data:
                return
            pending += data
            while b"\0" in pending:
                message, _, pending = pending.partition(b"\0")
                answer = json.loads(message)
                if "id" in answer:
                    with self.arrived:
                        self.answers[answer["id"]] = answer
                        self.arrived.notify_all()

    def send(self, method, session=None, **params):
        with self.arrived:
            self.next_id += 1
            number = self.next_id
        message = {"id": number, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.out.write(json.dumps(message).encode() + b"\0")
        self.out.flush()
        return number

    def call(self, method, session=None, **params):
        number = self.send(method, session, **params)
        with self.arrived:
            if not self.arrived.wait_for(lambda: number in self.answers, timeout=30):
                fail("Chromium did not answer " + method)
            answer = self.answers.pop(number)
        if "error" in answer:
            fail("Chromium refused %s: %s" % (method, answer["error"]))
        return answer["result"]


class Page:
    """The exported page in Chromium, shown on the test's display with its
    accessibility on, and driven through the DevTools protocol."""

    def __init__(self, chromium, url, work, env):
        def above_stdio(fd):  # clear of 3 and 4, which bash below sets
            moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
            os.close(fd)
            return moved

        # No offer to translate the page, which Orca would read out first.
        profile = os.path.join(work, "profile")
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as preferences:
            json.dump({"translate": {"enabled": False}}, preferences)
        to_browser, to_write = map(above_stdio, os.pipe())
        from_read, from_browser = map(above_stdio, os.pipe())
        arguments = [
            "--force-renderer-accessibility", "--remote-debugging-pipe", "--no-first-run",
            "--no-default-browser-check", "--disable-gpu",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--password-store=basic", "--window-position=0,0", "--window-size=1024,768",
            "--user-data-dir=" + profile,
        ]
        if os.getuid() == 0:
            arguments.append("--no-sandbox")
        with open(os.path.join(work, "chromium.log"), "w") as log:
            self.process = subprocess.Popen(
                ["/bin/bash", "-c", 'exec "$@" 3<&%d 4>&%d' % (to_browser, from_browser), "bash",
                 chromium, *arguments, url],
                pass_fds=(to_browser, from_browser), env=env, stdout=log, stderr=log)
        os.close(to_browser)
        os.close(from_browser)
        self.tools = DevTools(to_write, from_read)
        self.session = None
        wait_for("the page in Chromium", lambda: self.attach(url))
        self.recorded = []

    def attach(self, url):
        for target in self.tools.call("Target.getTargets")["targetInfos"]:
            if target["type"] == "page" and target["url"].startswith(url):
                self.session = self.tools.call("Target.attachToTarget", targetId=target["targetId"],
                                               flatten=True)["sessionId"]
                return True
        return False

    def evaluate(self, expression):
        result = self.tools.call("Runtime.evaluate", self.session, expression=expression,
                                 returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            fail("the page threw: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def record_acts(self):
        """Every act the page hands its engine from now on, as the desktop's
        --record keeps them; as comments, a message box's OK, which vkr-walk
        gives itself, and the time that passes while a box or the slots
        window waits, which vkr-walk does not let pass."""
        self.evaluate("""{
            window.vkrActs = [];
            const page = vkrTest.player;
            const asks = () => !document.querySelector('#box [data-c=Cancel]').hidden;
            page.engine.acts.onAct((act) => window.vkrActs.push(
              act === 'ok' && !asks() ? '# a message closed'
                : act.startsWith('time ') && page.modalOpen ? '# time at a modal window' : act));
        }""")

    def acts(self):
        self.recorded += self.evaluate("window.vkrActs.splice(0)")
        return self.recorded

    def close(self):
        """Closed as its window closes, its profile written to the end."""
        self.tools.send("Browser.close")
        self.process.wait(timeout=15)

    def focus_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid)], capture_output=True, text=True)
        windows = found.stdout.split()
        if not windows:
            return False
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]], capture_output=True)
        return True


def serve(folder):
    """The folder on 127.0.0.1, at a port free now."""

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *arguments):
            pass

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return "http://127.0.0.1:%d/" % server.server_address[1]


def orca_focus(orca_log):
    """The role and name of what Orca has as the focus now."""
    found = FOCUS_LINE.findall(orca_log.text())
    return found[-1] if found else ("", "")


# The page's own acts, which ask the engine for what a window of the page
# shows, and change nothing of the game: vkr-walk has no such acts.
PAGE_ONLY = ("options", "story", "debug", "listing")


def played_acts(acts):
    """The acts from «Запустить сценарий» on (the time that passed at the
    title window shows nothing), without the page's own; the time of the
    frames between two acts as one act, which lets the same time pass."""
    played = []
    for act in acts[acts.index("start"):] if "start" in acts else []:
        if act in PAGE_ONLY:
            continue
        if act.startswith("time ") and played and played[-1].startswith("time "):
            played[-1] = "time %d" % (int(played[-1][5:]) + int(act[5:]))
        else:
            played.append(act)
    return played


def play(export, engine, source, work):
    walk = os.path.join(os.path.dirname(export), "vkr-walk")
    scenario = os.path.join(source, "scenaries", "Маяк")
    home = os.path.join(work, "home")
    os.makedirs(home)
    env = dict(os.environ, HOME=home, LC_ALL="C.UTF-8")
    started = time.monotonic()

    site = os.path.join(work, "site")
    exported = subprocess.run([export, "--web", scenario, site, "--engine", engine,
                               "--page", os.path.join(source, "web")],
                              capture_output=True, text=True, env=env)
    if exported.returncode != 0:
        fail("vkr-export --web failed: " + exported.stderr[-300:])
    url = serve(site)

    orca, orca_log = start_orca(env, work, home)
    page = Page(os.environ.get("VKR_CHROMIUM", "/usr/bin/chromium"), url, work, env)
    wait_for("the title window", lambda: page.evaluate(
        "Boolean(window.vkrTest?.player.engine && document.querySelector('#TForm2:not([hidden])'))"))
    page.record_acts()
    wait_for("Chromium's window", page.focus_window)
    wait_for("Orca to read the title window",
             lambda: "Запустить сценарий push button" in orca_log.text())

    replay = os.path.join(work, "replay", "scenaries", os.path.basename(scenario))
    shutil.copytree(scenario, replay)
    acts_file = os.path.join(work, "play.acts")
    # What the export found each picture and sound to be: nothing decoded again.
    manifest = ["--media-manifest", os.path.join(site, "media-manifest.txt")]
    replayed = {}  # the expected texts by the acts

    def expected_so_far():
        acts = "".join(act + "\n" for act in played_acts(page.acts()))
        if acts not in replayed:
            with open(acts_file, "w", encoding="utf-8") as file:
                file.write(acts)
            replayed[acts] = expected_from_walk(walk, replay, acts_file, manifest)[0]
        return replayed[acts]

    def acts_of_player():
        return sum(1 for act in page.acts() if not act.startswith("time "))

    def game_on():
        return not page.evaluate("Boolean(document.querySelector('#ended:not([hidden])'))")

    focus_seen = []
    for key, check in PLAY:
        if not game_on():
            fail("the game ended before the key %s" % key)
        if key == "wait":
            time.sleep(2.5)
            continue
        before = acts_of_player()
        subprocess.run(["xdotool", "key", key], check=True)
        settle(key, orca_log, expected_so_far, lambda: acts_of_player() != before, game_on)
        if check:
            role, name = orca_focus(orca_log)
            focus_seen.append(name)
            if not (name in STORY if check == "story" else role in LIST_ROLES):
                fail("after the key %s Orca's focus is on «%s» (%s)" % (key, name, role))
    wait_for("the end of the game", lambda: not game_on(), 15)
    wait_for("Orca to say the game ended",
             lambda: "Игра окончена" in spoken_by_orca(orca_log.text()), 15)
    played = time.monotonic() - started
    page.close()
    orca.terminate()
    orca.wait(timeout=10)

    expected, narrations = expected_from_walk(walk, replay, acts_file, manifest)
    if said_in_order(spoken_by_orca(orca_log.text()), expected) != len(expected):
        fail("Orca did not say all the play showed")
    print("Orca said, in order, all %d texts of the play (%d narrations), and «Игра окончена»" %
          (len(expected), len(narrations)))
    print("Orca's focus after each answer, name, box and card: " + ", ".join(focus_seen))
    print("played in %.1f s" % played)


def main():
    export, engine, source = (os.path.abspath(a) for a in sys.argv[1:4])
    chromium = os.environ.get("VKR_CHROMIUM", "/usr/bin/chromium")
    missing = missing_parts([]) + ([] if os.access(chromium, os.X_OK) else [chromium])
    if missing:
        print("skipped: the screen reader test of the web player needs " + ", ".join(missing))
        return SKIPPED
    work = os.path.join(os.environ["VKR_ISOLATED"], "play")
    os.makedirs(work)
    try:
        play(export, engine, source, work)
        return 0
    except TestFailed as failure:
        print("screen reader test: %s" % failure, file=sys.stderr)
        return 1
    finally:
        keep_logs(work, ["orca.log", "play.acts", "chromium.log"])


if __name__ == "__main__":
    sys.exit(main())
