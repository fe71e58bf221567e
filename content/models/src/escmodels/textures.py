"""Small procedural textures, computed with numpy and packed into the model (64 or 128 pixels).

Every texture is a pure function of its arguments and a fixed seed, so the same script always
writes the same pixels. The colour is baked in: materials use the texture as their base colour.
"""

import numpy as np


def _rng(seed):
    return np.random.default_rng(seed)


def value_noise(size, cells, seed):
    """Smooth tileable noise in [0, 1]: a random grid of `cells` per side, bilinear upsampled."""
    grid = _rng(seed).random((cells, cells))
    coords = np.arange(size) * cells / size
    i0 = np.floor(coords).astype(int)
    t = coords - i0
    t = t * t * (3 - 2 * t)
    i1 = (i0 + 1) % cells
    rows0 = grid[i0] * (1 - t)[:, None] + grid[i1] * t[:, None]
    return rows0[:, i0] * (1 - t)[None, :] + rows0[:, i1] * t[None, :]


def fractal(size, seed, octaves=3, base=4):
    out = np.zeros((size, size))
    weight = 1.0
    total = 0.0
    for octave in range(octaves):
        out += weight * value_noise(size, base << octave, seed + octave)
        total += weight
        weight *= 0.5
    return out / total


def _tint(shade, color, contrast):
    """Pixels of `color` darkened and lightened by shade in [0, 1] around its middle."""
    c = np.asarray(color[:3], dtype=float)
    factor = 1.0 + contrast * (shade - 0.5) * 2
    rgb = np.clip(c[None, None, :] * factor[:, :, None], 0, 1)
    return rgb


def grain(size, color, seed=1, contrast=0.18):
    """Fabric, skin, plaster: a soft mottled surface."""
    return _tint(fractal(size, seed), color, contrast)


def wood(size, color, seed=2, contrast=0.35):
    """Planks and gun furniture: stripes along the texture's v axis, bent by noise."""
    n = fractal(size, seed, octaves=2, base=2)
    u = np.arange(size)[None, :] / size
    stripes = 0.5 + 0.5 * np.sin((u * 9 + n * 2.5) * 2 * np.pi)
    return _tint(0.65 * stripes + 0.35 * fractal(size, seed + 7), color, contrast)


def metal(size, color, seed=3, contrast=0.12):
    """Brushed metal: fine streaks along u."""
    streaks = _rng(seed).random((size, 1)).repeat(size, axis=1)
    return _tint(0.6 * streaks + 0.4 * fractal(size, seed + 5), color, contrast)


def rust(size, color, rust_color=(0.45, 0.2, 0.08), seed=4, amount=0.35):
    """Painted metal with rust patches."""
    base = _tint(fractal(size, seed), color, 0.1)
    mask = (fractal(size, seed + 11, octaves=3, base=3) > 1 - amount)[:, :, None]
    patch = _tint(fractal(size, seed + 3), rust_color, 0.4)
    return np.where(mask, patch, base)


def camo(size, colors, seed=5):
    """Blotches of up to four colours."""
    n = fractal(size, seed, octaves=2, base=3)
    levels = np.quantile(n, np.linspace(0, 1, len(colors) + 1)[1:-1])
    index = np.searchsorted(levels, n)
    palette = np.asarray([c[:3] for c in colors], dtype=float)
    return palette[index]


def bricks(size, color, mortar=(0.75, 0.72, 0.66), rows=4, seed=6):
    """Brick courses, half-offset, with a thin mortar line."""
    y = np.arange(size)[:, None] * rows / size
    x = np.arange(size)[None, :] * (rows / 2) / size
    row = np.floor(y)
    xo = x + 0.5 * (row % 2)
    line = ((y - row) < 0.08) | ((xo - np.floor(xo)) < 0.04)
    body = _tint(fractal(size, seed), color, 0.25)
    return np.where(line[:, :, None], np.asarray(mortar)[None, None, :], body)


def tiles(size, color_a, color_b, count=4, seed=7):
    """Floor and wall tiles: a checker of two colours with a grout line."""
    cell = size // count
    idx = np.arange(size) // cell
    checker = ((idx[:, None] + idx[None, :]) % 2).astype(bool)
    a = _tint(fractal(size, seed), color_a, 0.08)
    b = _tint(fractal(size, seed + 1), color_b, 0.08)
    out = np.where(checker[:, :, None], a, b)
    grout = ((np.arange(size) % cell) == 0)
    out[grout, :, :] *= 0.7
    out[:, grout, :] *= 0.7
    return out


def stripes(size, color_a, color_b, count=4, horizontal=True):
    t = (np.arange(size) * count // size) % 2
    mask = t[:, None] if horizontal else t[None, :]
    mask = np.broadcast_to(mask, (size, size)).astype(bool)
    return np.where(mask[:, :, None], np.asarray(color_a[:3])[None, None, :],
                    np.asarray(color_b[:3])[None, None, :])
