#!/usr/bin/python3
"""Prints what Python's vobject reads from an iCalendar file: one block of lines per event."""
import sys

import vobject


def when(value) -> str:
    zone = "floating" if getattr(value, "tzinfo", None) is None else "zone " + str(value.utcoffset())
    return value.isoformat() + " " + zone


def main() -> int:
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        text = f.read()
    calendar = vobject.readOne(text)
    print("VERSION " + calendar.version.value)
    for event in calendar.contents.get("vevent", []):
        print("DTSTART " + when(event.dtstart.value))
        if "summary" in event.contents:
            print("SUMMARY " + event.summary.value)
        if "description" in event.contents:
            print("DESCRIPTION " + event.description.value)
        if "rrule" in event.contents:
            print("RRULE " + event.rrule.value)
        for alarm in event.contents.get("valarm", []):
            print("TRIGGER " + str(alarm.trigger.value))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
