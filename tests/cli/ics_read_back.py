#!/usr/bin/env python3
"""kavrelctl's calendar file read back by a real iCalendar parser (python3-icalendar).

Usage: ics_read_back.py KAVRELCTL

Drives the real program over a fresh data folder: plans whose titles need escaping and
folding, a paid and a cancelled instalment, two exports, a date range, and the file that the
"rewrite on every change" setting keeps in a folder.
"""

import datetime
import json
import os
import pathlib
import stat
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    print("python3-icalendar is missing: run scripts/install-deps.sh")
    sys.exit(1)

KAVRELCTL = sys.argv[1]
NOW = "2026-02-10T12:00:00"
failures = []
passed = 0


def check(condition, message):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(message)


def run(data, *args, expect=0):
    env = dict(os.environ, KAVREL_NOW=NOW, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run([KAVRELCTL, "--data-dir", data, *args], capture_output=True,
                            env=env, timeout=120)
    if result.returncode != expect:
        raise SystemExit(f"kavrelctl {' '.join(args)}: exit {result.returncode}, expected "
                         f"{expect}\n{result.stderr.decode()}")
    return result.stdout


def raw_lines_are_sound(name, data):
    check(data.endswith(b"\r\n"), f"{name}: does not end with CRLF")
    bad = []
    for line in data.split(b"\r\n")[:-1]:
        try:
            line.decode("utf-8")
            whole = True
        except UnicodeDecodeError:
            whole = False
        if b"\n" in line or b"\r" in line or len(line) > 75 or not whole:
            bad.append(line)
    check(not bad, f"{name}: lines with a bare line break, over 75 octets or split inside a "
          f"character: {bad[:3]!r}")


def events_of(name, data):
    raw_lines_are_sound(name, data)
    calendar = icalendar.Calendar.from_ical(data)
    check(str(calendar.get("X-WR-CALNAME")) == "Kavrel Ödemeleri", f"{name}: calendar name")
    check(str(calendar.get("VERSION")) == "2.0", f"{name}: version")
    return {str(event["UID"]): event for event in calendar.walk("VEVENT")}


# The table of cases: title, category id, category name.
CASES = [
    ("Kira, Ev; 1\\2", "cat_daire", "Daire / Gayrimenkul"),
    ("Şişli İşyeri Aidatı — Güneşli Çarşı Yönetimi öğrenci ğüşıöç ĞÜŞİÖÇ", "cat_daire",
     "Daire / Gayrimenkul"),
    ("Netflix 🎬📺 Aile Paketi 💳💳💳💳💳💳💳💳💳💳 ve daha uzun bir açıklama", "cat_digera",
     "Diğer Abonelikler"),
    ("İki satır\nbaşlık", "cat_arac", "Araç"),
]
TRIGGERS = {datetime.timedelta(days=-7, hours=9, minutes=30),
            datetime.timedelta(days=-1, hours=9, minutes=30),
            datetime.timedelta(hours=9, minutes=30)}

with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "data")
    os.mkdir(data)
    ids = []
    for title, category, _ in CASES:
        ids.append(run(data, "add", "--title", title, "--category", category, "--period",
                       "monthly", "--start", "2026-03-05", "--count", "3", "--instalment",
                       "1250", "--reminders", "7,1,0").decode().strip())

    plans = {plan["id"]: plan for plan in json.loads(run(data, "list", "--json"))}
    first = plans[ids[0]]["installments"]
    run(data, "pay", first[0]["id"])
    run(data, "cancel", first[1]["id"])

    out_file = os.path.join(root, "takvim.ics")
    run(data, "ics", "--out", out_file)
    from_file = pathlib.Path(out_file).read_bytes()
    from_stdout = run(data, "ics")
    check(from_file == from_stdout, "--out and standard output differ")
    check(stat.S_IMODE(os.stat(out_file).st_mode) == 0o600, "exported file is not 0600")
    events = events_of("export", from_file)
    check(len(events) == 3 * len(CASES) - 1, f"{len(events)} events, cancelled one not left out")

    for index, (title, _, category_name) in enumerate(CASES):
        for installment in plans[ids[index]]["installments"]:
            uid = installment["id"] + "@kavrel"
            number = installment["installmentNumber"]
            if index == 0 and number == 2:
                check(uid not in events, "cancelled instalment exported")
                continue
            event = events.get(uid)
            if event is None:
                check(False, f"no event for {title!r} {number}")
                continue
            paid = index == 0 and number == 1
            expected = f"{'✓ ' if paid else ''}{title} — 1.250,00 ₺ ({number}/3)"
            check(str(event["SUMMARY"]) == expected,
                  f"summary {str(event['SUMMARY'])!r} != {expected!r}")
            due = datetime.date.fromisoformat(installment["dueDate"][:10])
            check(event.decoded("DTSTART") == due, f"{uid}: start {event.decoded('DTSTART')}")
            check(event.decoded("DTEND") == due + datetime.timedelta(days=1), f"{uid}: end")
            description = str(event["DESCRIPTION"])
            check(description.startswith(f"Kategori: {category_name}\n"),
                  f"{uid}: description {description!r}")
            check("\nKalan tutar: " in description, f"{uid}: no remaining amount")
            stamp = event.decoded("DTSTAMP")
            check(stamp.tzinfo is not None and stamp.utcoffset() == datetime.timedelta(0),
                  f"{uid}: DTSTAMP not in UTC")
            check(event.decoded("LAST-MODIFIED").utcoffset() == datetime.timedelta(0),
                  f"{uid}: LAST-MODIFIED not in UTC")
            alarms = event.walk("VALARM")
            if paid:
                check(str(event.get("STATUS")) == "CONFIRMED", f"{uid}: paid not confirmed")
                check(not alarms, f"{uid}: paid instalment has alarms")
            else:
                triggers = {alarm.decoded("TRIGGER") for alarm in alarms}
                check(triggers == TRIGGERS, f"{uid}: alarms {triggers}")
                check(all(str(a["ACTION"]) == "DISPLAY" for a in alarms), f"{uid}: action")

    # Another export after a change: the same events keep their UIDs.
    run(data, "pay", plans[ids[1]]["installments"][0]["id"])
    again = events_of("second export", run(data, "ics"))
    check(set(again) == set(events), "UIDs changed between exports")
    paid_now = again[plans[ids[1]]["installments"][0]["id"] + "@kavrel"]
    check(str(paid_now["SUMMARY"]).startswith("✓ "), "paid mark missing after the change")

    # A range keeps the due days inside it.
    april = events_of("april", run(data, "ics", "--from", "2026-04-01", "--to", "2026-04-30"))
    check(len(april) == len(CASES) - 1, f"{len(april)} events in April")
    check(all(e.decoded("DTSTART").month == 4 for e in april.values()), "event outside April")
    run(data, "ics", "--from", "2026-13-01", expect=2)
    run(data, "ics", "--from", "2026-05-01", "--to", "2026-04-01", expect=2)

    # The setting "Değişiklikte takvim dosyasını güncelle": a change rewrites the file in the
    # chosen folder atomically (only the file itself is left there) and for its owner only.
    folder = os.path.join(root, "synced")
    os.mkdir(folder)
    settings = pathlib.Path(data, "kavrel-settings.ini")
    text = settings.read_text() if settings.exists() else ""
    if "[General]" not in text:
        text = "[General]\n" + text
    text = text.replace("[General]\n", "[General]\napp_calendar_file_enabled=b:1\n"
                        f"app_calendar_file_folder=s:{folder}\n", 1)
    settings.write_text(text)
    target = pathlib.Path(folder, "Kavrel_Odemeleri.ics")
    third = plans[ids[2]]["installments"][0]["id"]
    run(data, "pay", third)
    check(target.exists(), "the kept calendar file was not written")
    if target.exists():
        check(stat.S_IMODE(target.stat().st_mode) == 0o600, "kept file is not 0600")
        check(sorted(os.listdir(folder)) == ["Kavrel_Odemeleri.ics"],
              f"left in the folder: {os.listdir(folder)}")
        kept = events_of("kept file", target.read_bytes())
        check(str(kept[third + "@kavrel"]["SUMMARY"]).startswith("✓ "), "kept file is stale")
        inode = target.stat().st_ino
        run(data, "unpay", third)
        check(target.stat().st_ino != inode, "the file was rewritten in place, not replaced")
        kept = events_of("kept file after unpay", target.read_bytes())
        check(not str(kept[third + "@kavrel"]["SUMMARY"]).startswith("✓ "), "not rewritten")

for failure in failures:
    print("FAIL:", failure)
print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
