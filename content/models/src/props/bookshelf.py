"""Bookshelf that hides a passage: pulling the red book ("book_open") swings the whole case
("Shelf", hinged at its left side) open with "Library"."""

from escmodels import props as X

PREVIEW = {"poses": [("Library", 1.0)]}


def build():
    m = X.mats()
    colours = [m["red"], m["blue"], m["green"], m["yellow"], m["darkwood"], m["white"]]
    p = X.Prop()
    w, d, h = 1.2, 0.35, 2.0

    def case(P):
        for s in (1, -1):
            P.box((0.03, d, h), at=(s * (w / 2 - 0.015) - w / 2, 0, h / 2), mat=m["darkwood"])
        P.box((w, 0.02, h), at=(-w / 2, d / 2 - 0.01, h / 2), mat=m["darkwood"])
        for k, z in enumerate((0.05, 0.5, 0.95, 1.4, 1.95)):
            P.box((w, d, 0.03), at=(-w / 2, 0, z), mat=m["darkwood"])
            if z > 1.9:
                continue
            for i in range(10):
                tall = 0.3 + 0.06 * ((i * 7 + k) % 3)
                if k == 2 and i == 6:
                    continue  # the red book's gap
                P.box((0.08, d - 0.08, tall), at=(-w + 0.12 + i * 0.1, 0.01, z + 0.015 + tall / 2),
                      mat=colours[(i * 5 + k) % 6])

    def book(P):
        P.box((0.08, d - 0.08, 0.34), at=(0, 0, 0.17), mat=m["red"])

    shelf = p.part("Shelf", case, at=(w / 2, 0, 0))
    p.part("book_open", book, at=(-w + 0.12 + 6 * 0.1, 0.01, 0.965), parent=shelf)
    o, c = X.swing(-75, frames=36)
    p.clips({"Library": {"Shelf": o}})
