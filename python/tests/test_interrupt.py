"""Long calls stop on Ctrl-C: a child Python process sent SIGINT during a
long L-hat, fit, simulation or envelope raises KeyboardInterrupt, and the
same session then gives the same numbers as before. The wait for the stop
is a liveness bound, not a timing."""

import os
import signal
import subprocess
import sys
import textwrap

import pytest

CHILD = textwrap.dedent("""
    import signal, sys, numpy as np, hxpp
    # Python leaves SIGINT ignored when it starts so (a background job of a
    # shell without job control); the test is of Ctrl-C as a terminal sends it.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    def small():
        p = hxpp.sim_strauss(300, c=0.3, r=0.03, seed=4)
        return np.concatenate([p.x, hxpp.lhat(p).lhat, [hxpp.strauss_fit(p, r=0.03).c]])
    before = small()
    big = hxpp.sim_uniform(200000, seed=1)
    long_calls = {
        "lhat": lambda: hxpp.lhat(big, threads=2),
        "fit": lambda: hxpp.strauss_fit(big, r=0.05, ng=3000),
        "simulation": lambda: hxpp.sim_strauss(100000, c=0.5, r=0.01, seed=2),
        "envelope": lambda: hxpp.lhat_envelope(big, nsim=99, seed=1, threads=2),
    }
    print("ready", flush=True)
    try:
        long_calls[sys.argv[1]]()
        print("finished")
    except KeyboardInterrupt:
        print("interrupted")
    print("same" if np.array_equal(before, small()) else "different", flush=True)
""")


@pytest.mark.parametrize("call", ["lhat", "fit", "simulation", "envelope"])
def test_sigint_stops_a_long_call_and_the_session_goes_on(call):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    child = subprocess.Popen([sys.executable, "-c", CHILD, call], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=env)
    try:
        assert child.stdout.readline().strip() == "ready"
        # A moment for the long call to start; a signal before it is seen there too.
        import time
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
    assert out.split() == ["interrupted", "same"], err
