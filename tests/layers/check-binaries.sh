#!/usr/bin/env bash
# What the built programs must not carry: the report module none of the participant's
# windows (their texts, the JPEG encoder), the course window none of the batch tool's
# command line, the batch tool itself no Qt Widgets (a run without a report starts with Qt
# Core alone).
#   check-binaries.sh PDF_MODULE QUENDRAL_KURS QUENDRAL_BATCH
set -euo pipefail
module=$1 kurs=$2 batch=$3
status=0

# Every byte of the text in one of its two encodings, as a pattern of \xHH escapes.
bytes_of() {  # text encoding
  printf '%s' "$1" | iconv -f UTF-8 -t "$2" | od -An -v -tx1 | tr -d ' \n' | sed 's/../\\x&/g'
}
# A text in the binary, whether stored as UTF-8 (char strings) or as UTF-16 (QStringLiteral).
holds() {  # file text
  LC_ALL=C grep -qaP -- "$(bytes_of "$2" UTF-8)" "$1" \
    || LC_ALL=C grep -qaP -- "$(bytes_of "$2" UTF-16LE)" "$1"
}
needs() {  # file library
  LC_ALL=C readelf -d "$1" | grep -q "NEEDED.*\[$2"
}

if holds "$module" "Soll die Grafik abgespeichert werden?"; then
  echo "$module enthält das Gesamtfenster"; status=1
fi
if LC_ALL=C nm -C "$module" | grep -q 'Tquendral[0-9a-z]*frm'; then
  echo "$module enthält die Fenster des Teilnehmers"; status=1
fi
if needs "$module" libjpeg || LC_ALL=C nm -D "$module" | grep -q ' jpeg_'; then
  echo "$module enthält den JPEG-Kodierer"; status=1
fi
if holds "$kurs" "Wertet viele Quendral-Antwortdateien ohne Fenster aus"; then
  echo "$kurs enthält die Befehlszeile von quendral-batch"; status=1
fi
if needs "$batch" libQt6Widgets; then
  echo "$batch braucht Qt Widgets schon ohne Kursbericht"; status=1
fi
# The checks look for what is there: a text that is missing from the sources would pass them.
holds "$kurs" "Quendral Kursauswertung" || { echo "$kurs: Prüftext fehlt"; status=1; }
exit $status
