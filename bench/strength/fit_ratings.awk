# Ratings of the six levels as the weighted least-squares fit of every finite match result:
#   Y LEVEL RATING HALFWIDTH   a match against the yardstick: the level's rating measured
#   L LOW STEP HALFWIDTH       a ladder match: level LOW+1's rating minus level LOW's
# HALFWIDTH is the 95 % half-interval; each result weighs 1/sigma^2. A single match says
# little (20 games give +/- 150-250 Elo), so a level's rating draws on its neighbours' too
# and the ladder's direct results keep the ratings in the order the games showed.
# Prints six ratings, or "none" when some level is tied to no finite result.
{
    sigma = $4 / 1.96
    if (sigma <= 0) next
    w = 1 / (sigma * sigma)
    if ($1 == "Y") {
        i = $2; a[i, i] += w; b[i] += w * $3
    } else if ($1 == "L") {
        i = $2; j = $2 + 1
        a[i, i] += w; a[j, j] += w; a[i, j] -= w; a[j, i] -= w
        b[j] += w * $3; b[i] -= w * $3
    }
}
END {
    n = 6
    for (k = 0; k < n; k++) {
        p = k
        for (r = k + 1; r < n; r++) if (abs(a[r, k]) > abs(a[p, k])) p = r
        if (abs(a[p, k]) < 1e-12) { print "none"; exit }
        for (c = 0; c < n; c++) { t = a[k, c]; a[k, c] = a[p, c]; a[p, c] = t }
        t = b[k]; b[k] = b[p]; b[p] = t
        for (r = k + 1; r < n; r++) {
            f = a[r, k] / a[k, k]
            for (c = k; c < n; c++) a[r, c] -= f * a[k, c]
            b[r] -= f * b[k]
        }
    }
    for (k = n - 1; k >= 0; k--) {
        s = b[k]
        for (c = k + 1; c < n; c++) s -= a[k, c] * x[c]
        x[k] = s / a[k, k]
    }
    out = ""
    for (k = 0; k < n; k++) out = out (k ? " " : "") sprintf("%.0f", x[k])
    print out
}
function abs(v) { return v < 0 ? -v : v }
