#!/usr/bin/python3
"""Reference outputs of the test-tap filter chain and spectrum, for signal_test.

Written straight from the filter formulas with numpy and scipy (Debian's python3-numpy and
python3-scipy) and sharing no code with the C++ library: the kernel and edge weights are computed
here from the tricube fit, the IIR runs through scipy.signal.lfilter, the spectrum through
numpy.fft.rfft. Run it from this folder to rewrite the .txt files:

    python3 make_reference.py

Each file holds the input ("input i value", integers as a zero-shifted 12-bit graph is), the
sampling frequency, the smoothing start (or "none"), the 1280 filtered samples and every 16th
spectrum bin ("bin k frequency magnitude log_magnitude").
"""

import numpy as np
from scipy.signal import lfilter

N = 1280
FIR_HALF = [-0.017616680946625, -0.01455317546271, -0.011515636699149, 0.001206273447061,
            0.024882002675463, 0.057777464733422, 0.095027576034822, 0.129547965228361,
            0.154026903328088, 0.162858765168035]
FIR = np.array(FIR_HALF + FIR_HALF[-2::-1])
B = np.array([0.9898064524914730, -2.969400756545445, 2.969400756545445, -0.9898064524914730])
A = np.array([1.0, -2.979491589111294, 2.959207910864085, -0.9797149180984640])
ZI = np.array([-0.989806452496719, 1.979594304064356, -0.989806452496612])


def tricube(u):
    return (1.0 - u ** 3) ** 3


def kernel():
    t = tricube(np.abs(np.arange(29) - 14) / 15.0)
    return t / t.sum()


def edge_weights():
    rows = []
    for r in range(15):
        d = np.arange(30) - r
        t = tricube(np.abs(d) / (30.0 - r))
        s0, s1, s2 = t.sum(), (t * d).sum(), (t * d * d).sum()
        rows.append(t * (s2 - s1 * d) / (s0 * s2 - s1 * s1))
    return np.array(rows)


def high_pass(x):
    return lfilter(B, A, x, zi=ZI * x[0])[0]


def zero_phase(g):
    ext = np.concatenate([-g[1024:0:-1], g, -g[1278:254:-1]])
    assert len(ext) == 3328
    y = high_pass(ext)[::-1]
    y = high_pass(y)[::-1]
    return y[1024:2304]


def fir(x):
    return np.convolve(x, FIR)[9:9 + len(x)]


def start_point(x):
    largest = 0.0
    for i in range(15, 1279):
        largest = max(largest, x[i])
        if 0.0 < x[i] < 0.6 * largest:
            return i
    return None


def smooth(x, start):
    seg = x[start:].copy()
    n = len(seg)
    out = np.convolve(seg, kernel())[14:14 + n]
    e = edge_weights()
    for r in range(15):
        out[r] = e[r] @ seg[:30]
        out[n - 1 - r] = e[r] @ seg[::-1][:30]
    y = x.copy()
    y[start:] = out * 1.02
    return y


def chain(g):
    x = fir(zero_phase(g))
    start = start_point(x)
    if start is not None:
        x = smooth(x, start)
    x = fir(x)
    x[:10] = g[:10].mean()
    return x, start


def spectrum(g, fs):
    m = np.abs(np.fft.rfft(g, 16384)) * 0.0015625
    with np.errstate(divide="ignore"):
        log = np.where(m > 1e-15, 20.0 * np.log10(m), -300.0)
    return fs * 0.5 * np.arange(8193) / 8192, m, log


def tap(fs, hz, decay, offset):
    """A resting graph with a little noise, a tap impulse and the damped oscillation after it."""
    i = np.arange(N)
    t = (i - 60) / fs
    g = offset + ((i * 7919) % 11) - 5.0
    g += np.where((i >= 40) & (i < 60), -700.0 * np.sin(np.pi * (i - 40) / 20.0), 0.0)
    g += np.where(i >= 60, 1500.0 * np.exp(-t / decay) * np.sin(2 * np.pi * hz * t), 0.0)
    return np.round(g)


def write(name, g, fs):
    filtered, start = chain(g)
    freq, mag, log = spectrum(g, fs)
    with open(name, "w") as f:
        f.write("# written by make_reference.py\n")
        f.write(f"fs {fs!r}\n")
        f.write(f"start {start if start is not None else 'none'}\n")
        for i, v in enumerate(g):
            f.write(f"input {i} {int(v)}\n")
        for i, v in enumerate(filtered):
            f.write(f"filtered {i} {v!r}\n")
        for k in range(0, 8193, 16):
            f.write(f"bin {k} {freq[k]!r} {mag[k]!r} {log[k]!r}\n")


def check_tables():
    e = edge_weights()
    assert np.allclose(e[0, :3], [0.176391201651353, 0.163390795612725, 0.150293028320753],
                       rtol=0, atol=1e-12)
    assert np.allclose(e[14, -2:], [0.00193971817705, 0.000294145443803], rtol=0, atol=1e-12)
    assert abs(kernel()[14] - 0.057612779071896) < 1e-12


if __name__ == "__main__":
    check_tables()
    write("tap_15hz_3200.txt", tap(3200.0, 15.0, 0.06, 3.0), 3200.0)
    write("tap_25hz_4000.txt", -tap(4000.0, 25.0, 0.03, -2.0), 4000.0)
