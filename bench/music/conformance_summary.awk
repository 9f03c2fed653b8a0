# Reads conformance.sh's lines (file; lengths of ours, xmp and openmpt123; the envelope, then
# the 12-class, then the 36-class pitch figures of ours-xmp, ours-openmpt123, xmp-openmpt123;
# why ours is missing) and prints the table and the summary. Set quiet=1 for the summary alone.
# A figure of 0.9 or more is agreement; openmpt123 is the reference. Set departures to the
# list of files where openmpt123 departs from the tracker (openmpt123_departures.txt): the
# summary is then given once more without them.
function abs(x) { return x < 0 ? -x : x }
function agrees(figure) { return figure != "-" && figure >= 0.9 }
function share(count, of) { return sprintf("%d of %d (%.0f %%)", count, of, of ? 100 * count / of : 0) }
# openmpt123 writes 0.1 s past the end of every song (measured: exactly 0.100 s more than xmp
# on 159 of the corpus's 181 files, near silence); it is not part of the song's length.
function mptLength(seconds) {
    return seconds == "-" ? "-" : sprintf("%.3f", seconds > 0.1 ? seconds - 0.1 : 0)
}
BEGIN {
    if (departures != "") {
        while ((getline line < departures) > 0) {
            if (line ~ /^[^#[:space:]]/) { split(line, word, /[[:space:]]+/); departs[word[1]] = 1 }
        }
        close(departures)
    }
    format = "%-36s %8s %8s %8s %7s | %6s %6s %6s | %6s %6s %6s | %6s\n"
    if (!quiet) printf format, "file", "ours s", "xmp s", "mpt s", "length", "env", "env x",
                       "env p", "pitch", "pit x", "pit p", "pit36"
}
{
    name = $1; ours = $2; xmp = $3; mpt = mptLength($4)
    envX = $5; env = $6; envPeers = $7
    pitchX = $8; pitch = $9; pitchPeers = $10
    pitch36 = $12
    why = ""
    for (i = 14; i <= NF; ++i) why = why (i > 14 ? " " : "") $i
    files++
    short = ""
    # The peers agree on the length when both rendered it within 1 % of each other.
    lengthsAgree = xmp != "-" && mpt != "-" && abs(xmp - mpt) <= 0.01 * (xmp > mpt ? xmp : mpt)
    peerLengths += lengthsAgree
    reference = xmp != "-" && mpt != "-" ? (xmp + mpt) / 2 : (xmp != "-" ? xmp : mpt)
    longest = xmp == "-" ? mpt : (mpt == "-" || xmp > mpt ? xmp : mpt)
    delta = "-"
    if (ours == "-") {
        refused++
        short = "not played: " why
    } else if (reference != "-" && reference > 0) {
        d = 100 * (ours - reference) / reference
        delta = sprintf("%+.1f%%", d)
        if (lengthsAgree && abs(d) <= 1) lengthOk++
        else if (lengthsAgree) short = "length " delta
    }
    # Much longer than both peers: a quarter and a second more than the longer one.
    if (ours != "-" && xmp != "-" && mpt != "-" && ours > 1.25 * longest + 1) {
        muchLonger++
        short = short (short == "" ? "" : ", ") sprintf("plays %.1f s, the peers %.1f and %.1f s", ours, mpt, xmp)
    }
    if (env != "-") {
        withMpt++
        envOk += agrees(env)
        pitchOk += agrees(pitch)
        bothOk += agrees(env) && agrees(pitch)
        if (name in departs) {
            listed++
            if (agrees(env) && agrees(pitch)) listedButAgreeing = listedButAgreeing " " name
        } else {
            bothOkOutsideList += agrees(env) && agrees(pitch)
        }
        if (!agrees(env)) short = short (short == "" ? "" : ", ") "envelope " env
        if (!agrees(pitch)) short = short (short == "" ? "" : ", ") "pitch " pitch
        if (agrees(envPeers)) { envPeersAgree++; envOkWherePeersAgree += agrees(env) }
        if (agrees(pitchPeers)) { pitchPeersAgree++; pitchOkWherePeersAgree += agrees(pitch) }
    }
    if (envPeers != "-") {
        peerPairs++
        peersEnv += agrees(envPeers)
        peersPitch += agrees(pitchPeers)
    }
    if (!quiet) printf format, substr(name, 1, 36), ours, xmp, mpt, delta, env, envX, envPeers,
                       pitch, pitchX, pitchPeers, pitch36
    if (short != "" && name in departs) short = short " (openmpt123 departs)"
    if (short != "") shortfalls[++shortCount] = sprintf("  %-40s %s", name, short)
}
END {
    printf "\nfiles %d (%d not played by quillarven-xm)\n", files, refused
    printf "length within 1%% where xmp and openmpt123 agree: %s\n", share(lengthOk, peerLengths)
    printf "songs much longer than both peers: %d\n", muchLonger
    printf "with openmpt123, over the %d files both render:\n", withMpt
    printf "  envelope >= 0.9: %s\n", share(envOk, withMpt)
    printf "  pitch >= 0.9: %s\n", share(pitchOk, withMpt)
    printf "  both at once: %s\n", share(bothOk, withMpt)
    if (departures != "") {
        printf "  both at once, leaving out the %d where openmpt123 departs from the tracker: %s\n",
               listed, share(bothOkOutsideList, withMpt - listed)
        if (listedButAgreeing != "") printf "  listed as departing, yet agreeing:%s\n", listedButAgreeing
    }
    printf "with openmpt123, where the two peers agree with each other:\n"
    printf "  envelope >= 0.9: %s\n", share(envOkWherePeersAgree, envPeersAgree)
    printf "  pitch >= 0.9: %s\n", share(pitchOkWherePeersAgree, pitchPeersAgree)
    printf "the two peers with each other, over %d files: envelope %d, pitch %d\n", peerPairs,
           peersEnv, peersPitch
    printf "falling short against openmpt123 (%d):\n", shortCount
    for (i = 1; i <= shortCount; ++i) print shortfalls[i]
}
