// Runs scenes through solimbra-cli and through the Boolean library manifold-3d, side by side in one
// run, and prints each chain's per-step time ratio, final triangle counts and volume difference.
// bench/side_by_side.sh sets it up and calls it; see there for what the figures mean.
//
//   node side_by_side.mjs --cli SOLIMBRA_CLI --operands SOLIMBRA_OPERANDS --repeats N
//                         --out DIR SCENE.json...
//
// Ours: `solimbra-cli SCENE --stats`, each step's `timeMs` (import, operation, export).
// The library: the same operands (solimbra-operands prints them as import builds them), object A
// of each step the library's own previous result. Only the Boolean call is timed, with what makes
// its result usable as the next operand (the library evaluates lazily: asking for the triangle
// count forces the evaluation); building object B from its triangles is not. The clean-up modes
// leave the library's solid as it is and take it no time.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { performance } from 'node:perf_hooks';
import Module from 'manifold-3d';

// The share of a chain whose steps give its figure: the last tenth, where object A is largest.
const kTailShare = 10;  // last ceil(n / 10) steps, at least one
// Relative volume difference beyond which the two results are reported as different solids: the
// exact comparison's bound for a right step, far above what rounding to float makes (about 1e-7 at
// worst on these chains) and far below any missing or extra piece.
const kVolumeTolerance = 1e-6;
// Largest output of one child process (a drill-400 scene's operands are a few megabytes).
const kMaxChildOutput = 1 << 30;

function parseArguments(argv) {
    const options = { repeats: 3, scenes: [] };
    for (let i = 0; i < argv.length; ++i) {
        const flag = argv[i];
        if (flag === '--cli') options.cli = argv[++i];
        else if (flag === '--operands') options.operands = argv[++i];
        else if (flag === '--repeats') options.repeats = Number(argv[++i]);
        else if (flag === '--out') options.out = argv[++i];
        else options.scenes.push(flag);
    }
    if (!options.cli || !options.operands || !options.out || !(options.repeats >= 1) ||
        options.scenes.length === 0) {
        throw new Error('usage: side_by_side.mjs --cli PATH --operands PATH --repeats N ' +
                        '--out DIR SCENE.json...');
    }
    return options;
}

// Runs a tool without a shell; the message of a failure is the tool's own.
function runTool(tool, args) {
    try {
        return { output: execFileSync(tool, args, { encoding: 'utf8', maxBuffer: kMaxChildOutput,
                                                     stdio: ['ignore', 'pipe', 'pipe'] }) };
    } catch (error) {
        return { failure: (error.stderr || error.message).trim() };
    }
}

// Our chain: one record per step.
function runOurs(cli, scene) {
    const { output, failure } = runTool(cli, [scene, '--stats']);
    if (failure) return { failure };
    const steps = output.trim().split('\n').map((line) => JSON.parse(line));
    return { steps: steps.map((s) => ({ ms: s.timeMs, triangles: s.triangles, volume: s.volume })) };
}

function toManifold(wasm, operand) {
    const mesh = new wasm.Mesh({
        numProp: 3,
        vertProperties: new Float32Array(operand.positions),
        triVerts: new Uint32Array(operand.triangles),
    });
    const solid = new wasm.Manifold(mesh);
    const status = solid.status();
    if (status !== 'NoError') {
        solid.delete();
        throw new Error(`the library refuses the operand: ${status}`);
    }
    return solid;
}

const kBoolean = { difference: 'subtract', union: 'add', intersection: 'intersect' };

// The library's chain on the operands; a step it cannot take ends the chain with the reason.
function runLibrary(wasm, operands) {
    const steps = [];
    let a;
    try {
        a = toManifold(wasm, operands.a);
        for (const step of operands.steps) {
            const method = kBoolean[step.op];
            if (!method) {  // a clean-up mode: the solid as it is
                steps.push({ ms: 0, triangles: a.numTri(), volume: a.volume() });
                continue;
            }
            const b = toManifold(wasm, step.b);
            const start = performance.now();
            const result = a[method](b);
            const triangles = result.numTri();
            const ms = performance.now() - start;
            b.delete();
            a.delete();
            a = result;
            const status = a.status();
            if (status !== 'NoError') throw new Error(`the library's result: ${status}`);
            steps.push({ ms, triangles, volume: a.volume() });
        }
    } catch (error) {
        return { steps, failure: `step ${steps.length}: ${error.message}` };
    } finally {
        if (a) a.delete();
    }
    return { steps };
}

const median = (values) => {
    const sorted = [...values].sort((x, y) => x - y);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Mean time of a step over the chain's last tenth, in one run.
function tailMean(steps) {
    const count = Math.max(1, Math.ceil(steps.length / kTailShare));
    const tail = steps.slice(steps.length - count);
    return tail.reduce((sum, s) => sum + s.ms, 0) / tail.length;
}

function volumeDifference(ours, theirs) {
    const scale = Math.max(Math.abs(ours), Math.abs(theirs));
    return scale === 0 ? 0 : Math.abs(ours - theirs) / scale;
}

// One chain over all repeats: medians of the tail means, the last run's results.
function summarise(name, runs) {
    const row = { name, steps: 0, notes: [] };
    const ours = runs.map((r) => r.ours);
    const theirs = runs.map((r) => r.theirs);
    if (ours[0].failure) {
        row.notes.push(`solimbra-cli refuses the scene: ${ours[0].failure}`);
        return row;
    }
    const last = { ours: ours.at(-1).steps, theirs: theirs.at(-1).steps };
    row.steps = last.ours.length;
    row.ourMs = median(ours.map((r) => tailMean(r.steps)));
    row.ourTriangles = last.ours.at(-1)?.triangles ?? 0;
    if (theirs[0].failure) row.notes.push(`library: ${theirs[0].failure}`);
    if (last.theirs.length !== last.ours.length) return row;
    row.theirMs = median(theirs.map((r) => tailMean(r.steps)));
    row.theirTriangles = last.theirs.at(-1)?.triangles ?? 0;
    const differences = last.ours.map((s, i) => volumeDifference(s.volume, last.theirs[i].volume));
    row.finalVolumeDifference = differences.at(-1) ?? 0;
    row.worstVolumeDifference = Math.max(0, ...differences);
    const worstStep = differences.indexOf(row.worstVolumeDifference);
    if (row.worstVolumeDifference > kVolumeTolerance) {
        row.notes.push(`volumes differ beyond ${kVolumeTolerance} from step ` +
                       `${differences.findIndex((d) => d > kVolumeTolerance)} ` +
                       `(worst: step ${worstStep})`);
    }
    return row;
}

// The scenes of one family (generated names FAMILY-SEED) as a whole: the sums of the tail means.
function familyRows(rows) {
    const families = new Map();
    for (const row of rows) {
        const match = /^([a-z]+)-[0-9a-f]{16}$/.exec(row.name);
        if (!match || row.theirMs === undefined) continue;
        if (!families.has(match[1])) families.set(match[1], []);
        families.get(match[1]).push(row);
    }
    return [...families].filter(([, members]) => members.length > 1).map(([family, members]) => ({
        name: `${family} (${members.length} chains, as a whole)`,
        steps: members.reduce((sum, r) => sum + r.steps, 0),
        ourMs: members.reduce((sum, r) => sum + r.ourMs, 0),
        theirMs: members.reduce((sum, r) => sum + r.theirMs, 0),
        ourTriangles: members.reduce((sum, r) => sum + r.ourTriangles, 0),
        theirTriangles: members.reduce((sum, r) => sum + r.theirTriangles, 0),
        worstVolumeDifference: Math.max(...members.map((r) => r.worstVolumeDifference)),
        notes: [`${members.filter((r) => r.notes.length).length} with notes`],
    }));
}

const milliseconds = (ms) => (ms === undefined ? '—' : ms < 1 ? ms.toFixed(3) : ms.toFixed(2));
const ratio = (row) => (row.theirMs === undefined ? '—' :
                        row.theirMs === 0 ? '∞' : `${(row.ourMs / row.theirMs).toFixed(2)}×`);
const exponent = (x) => (x === undefined ? '—' : x === 0 ? '0' : x.toExponential(1));

function table(rows) {
    const lines = [
        '| chain | steps | Solimbra ms/step | manifold-3d ms/step | ratio | final triangles, ' +
            'Solimbra / manifold-3d | volume difference, final / worst step | notes |',
        '|---|---|---|---|---|---|---|---|',
    ];
    for (const row of rows) {
        lines.push(`| ${row.name} | ${row.steps} | ${milliseconds(row.ourMs)} | ` +
                   `${milliseconds(row.theirMs)} | ${ratio(row)} | ${row.ourTriangles ?? '—'} / ` +
                   `${row.theirTriangles ?? '—'} | ${exponent(row.finalVolumeDifference)} / ` +
                   `${exponent(row.worstVolumeDifference)} | ${row.notes.join('; ')} |`);
    }
    return lines.join('\n');
}

const options = parseArguments(process.argv.slice(2));
const wasm = await Module();
wasm.setup();
mkdirSync(options.out, { recursive: true });

const chains = options.scenes.map((scene) => {
    const { output, failure } = runTool(options.operands, [scene]);
    return { scene, name: basename(scene, '.json'), operands: failure ? null : JSON.parse(output),
             failure, runs: [] };
});
// Run 0 warms up and is not counted: the library's code is compiled to machine code while it
// first runs (its first chain runs several times slower), and our tool's files come into the cache.
for (let repeat = 0; repeat <= options.repeats; ++repeat) {
    for (const chain of chains) {
        process.stderr.write(repeat === 0 ? `${chain.name}: warm-up\n`
                                          : `${chain.name}: run ${repeat} of ${options.repeats}\n`);
        const ours = runOurs(options.cli, chain.scene);
        const theirs = chain.operands ? runLibrary(wasm, chain.operands)
                                      : { steps: [], failure: chain.failure };
        if (repeat > 0) chain.runs.push({ ours, theirs });
    }
}
writeFileSync(join(options.out, 'runs.json'),
              JSON.stringify(chains.map(({ name, runs }) => ({ name, runs }))));
const rows = chains.map((chain) => summarise(chain.name, chain.runs));
const summary = table([...rows, ...familyRows(rows)]);
writeFileSync(join(options.out, 'summary.md'), summary + '\n');
console.log(summary);
