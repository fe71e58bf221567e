"""Cash stand: a low plinth with a glass top and a pile of cash on it ("Cash")."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((0.6, 0.6, 0.9), at=(0, 0, 0.45), mat=m["darkwood"], taper=0.9)
        P.box((0.66, 0.66, 0.05), at=(0, 0, 0.92), mat=m["handle"])

    def pile(P):
        for i, (x, y, a) in enumerate(((0, 0, 0), (0.05, 0.1, 20), (-0.1, -0.04, -15),
                                       (0.1, -0.1, 40))):
            for k in range(2):
                P.box((0.16, 0.07, 0.03), at=(x, y, 0.015 + 0.03 * k), rot=(0, 0, a + k * 5),
                      mat=m["cash"])

    p.part("Body", body)
    p.part("Cash", pile, at=(0, 0, 0.945))
