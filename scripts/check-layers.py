#!/usr/bin/env python3
"""Fails when the code's layers point up.

Three checks, all driven by the tables below:
- includes: a source file may include project headers only from its own layer or a lower one,
  and nothing below `dsp/` includes JUCE;
- target links (with --links, the file the build writes): a library or test program links only
  targets of its own layer or a lower one, and the links form no cycle;
- precompiled headers (with --precompiled, the other file the build writes), which every source
  of a target includes first: a target precompiles project headers only from its own layer or a
  lower one, nothing of JUCE in the layers of `dsp/`, and uses another target's precompiled header
  only when that target is of its own layer or a lower one.

To add a folder or a target, add it to its layer in LAYERS; a folder or target the table does
not know is not judged (so a new one is not checked until it is added).
"""

import argparse
import pathlib
import re
import sys

# Lowest first. Folders and targets on one row form one layer and may use each other.
LAYERS = [
    {"folders": ["dsp/core"]},
    {"folders": ["dsp/modules", "dsp/output", "dsp/metering"]},
    {"folders": ["dsp/engine"], "targets": ["vantel_dsp", "vantel_dsp_tests", "vantel_dsp_rt_tests", "vantel_bench"]},
    {"folders": ["framework/params"], "targets": ["orvane_params", "orvane_framework_tests"]},
    {"folders": ["framework/processor"],
     "targets": ["orvane_processor", "orvane_processor_tests", "orvane_processor_rt_tests", "orvane_processor_stress"]},
    {"folders": ["gui/widgets", "gui/meters"], "targets": ["orvane_widgets", "orvane_widgets_tests"]},
    {"folders": ["gui/lookandfeel"], "targets": ["orvane_lookandfeel", "orvane_lookandfeel_tests"]},
    {"folders": ["gui/editor", "gui/overlays"], "targets": ["orvane_editor", "orvane_editor_tests"]},
    {"folders": ["product/processor"], "targets": ["vantel_product", "vantel_product_tests"]},
    {"folders": ["product/editor"], "targets": ["vantel_product_editor", "vantel_product_editor_tests"]},
    {"folders": ["product/plugin"],
     "targets": ["QVZVantel", "QVZVantel_VST3", "QVZVantel_LV2", "QVZVantel_Standalone"]},
]

# Folders whose sources must not include JUCE.
NO_JUCE = ["dsp"]

# Targets outside the folders, by the lowest layer that may link them: the JUCE build and the
# embedded data belong to the framework's level, so the engine may link neither.
OUTSIDE_TARGETS = {"vantel_juce": 3, "vantel_resources": 3}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".ipp", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def folder_rank(path):
    """The layer of a repository-relative path, or None."""
    best = None
    for rank, layer in enumerate(LAYERS):
        for folder in layer.get("folders", []):
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > best[1]:
                    best = (rank, len(folder))
    return None if best is None else best[0]


def target_rank(name):
    for rank, layer in enumerate(LAYERS):
        if name in layer.get("targets", []):
            return rank
    return OUTSIDE_TARGETS.get(name)


def layer_name(rank):
    layer = LAYERS[rank]
    return ",".join(layer.get("folders", []) or layer.get("targets", []))


def resolve(root, including, spelled):
    """The repository-relative path an include names, or None when it is not a project file."""
    for candidate in (root / spelled, including.parent / spelled):
        if candidate.is_file():
            try:
                return candidate.resolve().relative_to(root.resolve()).as_posix()
            except ValueError:
                return None
    return None


def source_files(root):
    tops = {f.split("/")[0] for layer in LAYERS for f in layer.get("folders", [])} | set(NO_JUCE)
    for top in sorted(tops):
        yield from sorted(p for p in (root / top).rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def check_includes(root):
    faults = []
    for path in source_files(root):
        relative = path.relative_to(root).as_posix()
        own = folder_rank(relative)
        no_juce = any(relative.startswith(f + "/") for f in NO_JUCE)
        if own is None and not no_juce:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            spelled = match.group(2)
            if no_juce and is_juce(spelled):
                faults.append(f"{relative}:{line}: includes JUCE ({spelled}), which nothing in dsp/ may")
                continue
            target = resolve(root, path, spelled)
            if target is None or own is None:
                continue
            theirs = folder_rank(target)
            if theirs is not None and theirs > own:
                faults.append(f"{relative}:{line}: includes {target} from {layer_name(theirs)}, "
                              f"above its own layer {layer_name(own)}")
    return faults


def no_juce_rank(rank):
    """Whether a layer's folders all lie in a folder that must not include JUCE."""
    folders = LAYERS[rank].get("folders", [])
    return bool(folders) and all(any(f == n or f.startswith(n + "/") for n in NO_JUCE) for f in folders)


def is_juce(spelled):
    return re.match(r"(juce_|JuceHeader|BinaryData)", pathlib.PurePosixPath(spelled).name) is not None


def read_links(path):
    links = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if ":" not in line:
            continue
        name, _, rest = line.partition(":")
        links[name.strip()] = [t for t in rest.strip().split(";") if t]
    return links


def check_links(links):
    faults = []
    for name, linked in sorted(links.items()):
        own = target_rank(name)
        if own is None:
            continue
        for other in linked:
            theirs = target_rank(other)
            if theirs is not None and theirs > own:
                faults.append(f"target {name} ({layer_name(own)}) links {other}, which only {layer_name(theirs)} "
                              f"and the layers above may link")

    # Every project target, judged or not: a cycle is a fault anywhere.
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for other in links.get(node, []):
            if other not in links:
                continue
            if state.get(other) == "open":
                cycle = trail[trail.index(other):] + [other]
                faults.append("link cycle: " + " -> ".join(cycle))
            elif other not in state:
                visit(other, trail + [other])
        state[node] = "done"

    for name in sorted(links):
        if name not in state:
            visit(name, [name])
    return faults


def check_precompiled(root, precompiled):
    faults = []
    for name, entry in sorted(precompiled.items()):
        own = target_rank(name)
        if own is None:
            continue
        headers = entry
        if isinstance(entry, str):   # another target's precompiled header
            theirs = target_rank(entry)
            if theirs is not None:
                if theirs > own:
                    faults.append(f"target {name} ({layer_name(own)}) uses the precompiled header of {entry}, "
                                  f"which only {layer_name(theirs)} and the layers above may use")
                continue   # judged as that target's own
            headers = precompiled.get(entry, [])
            if isinstance(headers, str):
                headers = []
        for header in headers:
            spelled = header[1:-1] if header.startswith("<") else header
            if no_juce_rank(own) and is_juce(spelled):
                faults.append(f"target {name} ({layer_name(own)}) precompiles JUCE ({header}), which nothing in dsp/ may")
                continue
            if header.startswith("<"):
                continue
            path = pathlib.PurePosixPath(spelled)
            if path.is_absolute():
                try:
                    path = pathlib.Path(path).resolve().relative_to(root.resolve())
                except ValueError:
                    continue
            theirs = folder_rank(path.as_posix())
            if theirs is not None and theirs > own:
                faults.append(f"target {name} ({layer_name(own)}) precompiles {path.as_posix()} from "
                              f"{layer_name(theirs)}, above its own layer")
    return faults


def read_precompiled(path):
    """target -> list of headers, or the name of the target whose precompiled header it uses."""
    precompiled = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if ":" not in line:
            continue
        name, _, rest = line.partition(":")
        rest = rest.strip()
        if rest.startswith("from "):
            precompiled[name.strip()] = rest[len("from "):].strip()
        else:
            precompiled[name.strip()] = [h for h in rest.split(";") if h]
    return precompiled


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--links", help="target links written by the build (layer-links.txt)")
    parser.add_argument("--precompiled", help="precompiled headers written by the build (layer-precompiled.txt)")
    args = parser.parse_args()

    faults = check_includes(args.source)
    judged = 0
    if args.links:
        links = read_links(args.links)
        judged = sum(1 for name in links if target_rank(name) is not None)
        faults += check_links(links)
    if args.precompiled:
        faults += check_precompiled(args.source, read_precompiled(args.precompiled))

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layer fault(s)")
        return 1
    print(f"layers in order ({judged} targets judged by their links)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
