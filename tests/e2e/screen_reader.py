"""Walks the running program's accessibility tree as a screen reader does and drives the panel
with the keyboard. Usage: screen_reader.py ZARVIO_BINARY MOVIE. Exits 1 with the reasons on any
failure."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

BUTTONS = ["Play", "Pause", "Stop", "Open", "Fullscreen", "Hide", "Information", "Options", "Quit"]
# Tab's round over the opened panel with a movie: the buttons, then the two sliders.
TAB_ROUND = BUTTONS + ["Position", "Volume"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def wait_for(predicate, seconds=15.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:  # the tree changes under the walk
            value = None
        if value:
            return value
        time.sleep(0.1)
    return None


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == "Zarvio":
            return application
    return None


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def panel():
    application = program()
    if application is None:
        return None
    for child in descendants(application):
        if child.getRole() == pyatspi.ROLE_FRAME and child.name == "Zarvio":
            return child
    return None


def shown(role):
    return [node for node in descendants(panel()) if node.getRole() == role and showing(node)]


def named(role, name):
    return next((node for node in shown(role) if node.name == name), None)


def focused():
    node = next((n for n in descendants(panel()) if n.getState().contains(pyatspi.STATE_FOCUSED)), None)
    return node.name if node is not None else None


def press(node):
    action = node.queryAction()
    names = [action.getName(index).lower() for index in range(action.nActions)]
    if check("press" in names, "%s offers a press action (it offers %s)" % (node.name, names)):
        action.doAction(names.index("press"))


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60"] + list(names), check=True)
    time.sleep(0.3)


def position():
    return named(pyatspi.ROLE_SLIDER, "Position").queryValue().currentValue


class Run:
    """The program started as a user starts it, its output kept for a failure's report."""

    def __init__(self, binary, folder, *params):
        self.log = open(os.path.join(folder, "zarvio-%d.log" % len(os.listdir(folder))), "w+")
        self.process = subprocess.Popen([binary, *params], stdout=self.log, stderr=subprocess.STDOUT)

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(10)
        if failures:
            self.log.seek(0)
            print("--- the program said:\n" + self.log.read())


def the_cover_opens_into_nine_named_buttons(binary, folder):
    run = Run(binary, folder)
    try:
        if not check(wait_for(panel, 30), "the panel is a frame named Zarvio"):
            return
        cover = wait_for(lambda: named(pyatspi.ROLE_PUSH_BUTTON, "Enter the player"))
        if not check(cover, "before the intro the cover is the push button 'Enter the player'"):
            return
        check(shown(pyatspi.ROLE_PUSH_BUTTON) == [cover], "the cover is the only button before the intro")
        press(cover)
        buttons = wait_for(lambda: len(shown(pyatspi.ROLE_PUSH_BUTTON)) == 9 and shown(pyatspi.ROLE_PUSH_BUTTON))
        names = [button.name for button in buttons or []]
        check(names == BUTTONS, "after the intro the nine buttons in the panel's order: %s" % names)
        descriptions = [button.description for button in buttons or []]
        check(all(descriptions), "each button has its hint as description: %s" % descriptions)
        if buttons:
            press(buttons[-1])
            check(wait_for(lambda: run.process.poll() is not None, 10), "pressing Quit ends the program after the outro")
    finally:
        run.end()


def the_keyboard_goes_round_the_panel_and_presses_play(binary, folder, movie):
    run = Run(binary, folder, movie)
    try:
        # A movie from the command line hides the panel after two seconds; a click on the movie
        # brings it back open, its information and sliders with it.
        if not check(wait_for(lambda: panel() and not showing(panel()), 30), "the panel hides itself"):
            return
        movie_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "sample.avi"],
                                      capture_output=True, text=True).stdout.split()
        if not check(movie_window, "the movie window is on the screen"):
            return
        subprocess.run(["xdotool", "mousemove", "--window", movie_window[0], "60", "60", "click", "1"], check=True)
        check(wait_for(lambda: named(pyatspi.ROLE_LABEL, "Movie: sample.avi")),
              "the movie's row reads 'Movie: sample.avi': %s" % [n.name for n in shown(pyatspi.ROLE_LABEL)])
        sliders = wait_for(lambda: len(shown(pyatspi.ROLE_SLIDER)) == 2 and shown(pyatspi.ROLE_SLIDER))
        # The knob is raised over its track when the information area shows: the order is not the point.
        sliders = sorted(sliders or [], key=lambda slider: slider.name)
        if not check([s.name for s in sliders] == ["Position", "Volume"], "two sliders, Position and Volume: %s" % [(n.name, showing(n)) for n in descendants(panel()) if n.getRole() == pyatspi.ROLE_SLIDER]):
            return
        place, volume = (s.queryValue() for s in sliders)
        check((place.minimumValue, place.maximumValue) == (0, 250),
              "the position runs from frame 0 to the length, 250: %s" % ((place.minimumValue, place.maximumValue),))
        check((volume.minimumValue, volume.maximumValue) == (0, 100),
              "the volume runs from 0 to 100%%: %s" % ((volume.minimumValue, volume.maximumValue),))
        check(0 <= volume.currentValue <= 100, "the volume has a value: %s" % volume.currentValue)
        check(wait_for(lambda: position() > 0), "the position follows the playing movie")

        # The keyboard goes to the panel's window, as a click on it would give it.
        window = subprocess.run(["xdotool", "search", "--name", "^Zarvio V"], capture_output=True, text=True,
                                check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        time.sleep(0.5)
        keys("p")  # the panel's own key pauses
        paused_at = position()
        time.sleep(0.6)
        check(position() == paused_at, "P on the panel paused the movie")

        seen = []
        for _ in range(len(TAB_ROUND) + 1):
            keys("Tab")
            seen.append(focused())
        start = TAB_ROUND.index(seen[0]) if seen[0] in TAB_ROUND else 0
        expected = [TAB_ROUND[(start + step) % len(TAB_ROUND)] for step in range(len(seen))]
        check(seen == expected, "Tab goes round the buttons and sliders in the panel's order: %s" % seen)
        before = focused()
        keys("shift+Tab")
        back = focused()
        check(before in TAB_ROUND and TAB_ROUND[(TAB_ROUND.index(before) - 1) % len(TAB_ROUND)] == back,
              "Shift+Tab goes back from %s, to %s" % (before, back))

        for _ in range(len(TAB_ROUND)):
            if focused() == "Play":
                break
            keys("Tab")
        if check(focused() == "Play", "Tab reaches Play"):
            still = position()
            time.sleep(0.3)
            check(position() == still, "still paused before Space")
            keys("space")
            check(wait_for(lambda: position() > still, 5), "Space on the focused Play button plays the movie")
    finally:
        run.end()


def main():
    binary, movie, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    the_cover_opens_into_nine_named_buttons(binary, folder)
    the_keyboard_goes_round_the_panel_and_presses_play(binary, folder, movie)


main()
if failures:
    print("%d failure(s)" % len(failures))
    sys.exit(1)
print("the panel reads and works as a screen reader's user meets it")
