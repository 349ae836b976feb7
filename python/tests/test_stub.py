"""The shipped stub of the compiled module and the public API's documents
cannot drift from the code: every stub entry has the module's parameters,
every module entry has a stub entry, and every public function documents
each of its parameters (no shared text left as its placeholder) and
carries a runnable example (run by ``--doctest-modules`` in make check)."""

import ast
import inspect
import pathlib
import re

import pytest

import hxpp
from hxpp import _hxpp

STUB = pathlib.Path(hxpp.__file__).with_name("_hxpp.pyi")


def stub_entries():
    """name -> parameter names (without self), for functions and methods."""
    tree = ast.parse(STUB.read_text())
    out, values = {}, set()
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            out[node.name] = [a.arg for a in node.args.args]
        elif isinstance(node, ast.ClassDef):
            out[node.name] = None
            for f in node.body:
                if isinstance(f, ast.FunctionDef):
                    out[f"{node.name}.{f.name}"] = [a.arg for a in f.args.args][1:]
        elif isinstance(node, ast.AnnAssign):
            values.add(node.target.id)
    return out, values


def module_parameters(obj):
    """The parameter names of a pybind11 function, from its signature line."""
    line = obj.__doc__.splitlines()[0]
    inside = line[line.index("(") + 1:line.rindex(")")]
    names = [m.group(1) for m in re.finditer(r"(?:^|, )(\w+):", inside)]
    return [n for n in names if n != "self"]


def module_entries():
    out, values = {}, set()
    for name in dir(_hxpp):
        if name.startswith("__"):
            continue
        obj = getattr(_hxpp, name)
        if isinstance(obj, type):
            out[name] = None
            for k, v in vars(obj).items():
                if (k == "__init__" or not k.startswith("_")) and callable(v):
                    out[f"{name}.{k}"] = module_parameters(v)
                elif isinstance(v, property):
                    out[f"{name}.{k}"] = []
        elif callable(obj):
            out[name] = module_parameters(obj)
        else:
            values.add(name)
    return out, values


def test_the_stub_matches_the_compiled_module():
    stub, stub_values = stub_entries()
    module, module_values = module_entries()
    assert stub_values == module_values
    assert sorted(stub) == sorted(module)
    for name, params in module.items():
        assert stub[name] == params, name


PUBLIC = [getattr(hxpp, n) for n in hxpp.__all__ if n not in ("MtStream", "__version__", "datasets")]
FUNCTIONS = [f for f in PUBLIC if inspect.isfunction(f)] + [
    getattr(hxpp.datasets, n) for n in hxpp.datasets.__all__]


CLASSES = [c for c in PUBLIC if inspect.isclass(c)]
METHODS = [m for c in CLASSES for k, m in vars(c).items()
           if inspect.isfunction(m) and not k.startswith("_")]


def undocumented(f):
    doc = inspect.getdoc(f) or ""
    return [name for name in inspect.signature(f).parameters
            if name not in ("self", "cls", "kwargs")
            and not re.search(rf"(^|[ ,`]){name}([ ,:`]|$)", doc, re.M)]


@pytest.mark.parametrize("f", FUNCTIONS, ids=lambda f: f.__name__)
def test_every_public_function_documents_its_parameters_and_has_an_example(f):
    assert ">>> " in (inspect.getdoc(f) or ""), "no runnable example"
    assert undocumented(f) == []


@pytest.mark.parametrize("m", METHODS, ids=lambda m: m.__qualname__)
def test_every_public_method_documents_its_parameters(m):
    assert undocumented(m) == []


@pytest.mark.parametrize("cls", [c for c in CLASSES if hasattr(c, "__dataclass_fields__")
                                 or hasattr(c, "_fields")], ids=lambda c: c.__name__)
def test_every_result_field_is_documented(cls):
    doc = inspect.getdoc(cls)
    fields = getattr(cls, "_fields", None) or cls.__dataclass_fields__
    missing = [name for name in fields
               if not re.search(rf"^{name}\b|, {name}\b", doc, re.M)]
    assert missing == []


@pytest.mark.parametrize("f", FUNCTIONS + METHODS, ids=lambda f: f.__qualname__)
def test_no_shared_parameter_text_is_left_as_its_placeholder(f):
    assert re.findall(r"^\s*\{\w+\}\s*$", inspect.getdoc(f) or "", re.M) == []
