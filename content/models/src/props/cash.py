"""A stack of banknotes tied with paper bands."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        for i in range(3):
            P.box((0.16, 0.07, 0.03), at=(0.005 * i, 0.003 * i, 0.015 + 0.03 * i),
                  rot=(0, 0, 4 * i), mat=m["cash"])
            P.box((0.03, 0.072, 0.032), at=(0.005 * i, 0.003 * i, 0.015 + 0.03 * i),
                  rot=(0, 0, 4 * i), mat=m["white"])

    p.part("Body", body)
