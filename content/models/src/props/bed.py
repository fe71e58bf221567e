"""Double bed: a wooden frame, mattress, pillows and a red blanket; 2.0 m by 1.5 m."""

from escmodels import props as X


def build():
    m = X.mats()
    p = X.Prop()

    def body(P):
        P.box((1.5, 2.0, 0.3), at=(0, 0, 0.25), mat=m["wood"])
        P.box((1.56, 0.06, 1.0), at=(0, 1.0, 0.5), mat=m["darkwood"])  # headboard
        P.box((1.56, 0.06, 0.55), at=(0, -1.0, 0.275), mat=m["darkwood"])
        P.box((1.44, 1.94, 0.2), at=(0, 0, 0.5), mat=m["linen"])  # mattress
        for x in (-0.37, 0.37):
            P.box((0.6, 0.35, 0.12), at=(x, 0.72, 0.65), mat=m["linen"], taper=0.85)
        P.box((1.5, 1.3, 0.06), at=(0, -0.33, 0.62), mat=m["fabric_red"])
        P.box((1.5, 0.04, 0.25), at=(0, -0.98, 0.52), mat=m["fabric_red"])

    p.part("Body", body)
