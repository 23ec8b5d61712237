#pragma once

// Call before the first local-time conversion.
// Linux: names the system's time zone in TZ when TZ is unset. glibc re-reads the zone file on
// every local-time conversion while TZ is unset; with it set, the zone is read once. A change of
// the system zone then takes effect at the next start.
// Windows: drops a TZ the C runtime would misread, so that the system's zone serves.
void pinLocalTimeZone();
