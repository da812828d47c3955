/*
 * Trains two small networks with hand-written backpropagation and turns them into JSON for the
 * model files. The pieces of a sample pick rows of an embedding, and their sum plus a bias goes
 * through tanh to give the hidden units. The value network reads a score and separate from and to
 * move priors off those units, while the policy network squeezes them into a latent vector that
 * scores whole from-to pairs. Training adds up gradients over a batch, then one Adam per parameter
 * group applies and clears them. Quantising comes last, because it overwrites the network with the
 * rounded numbers that go into the JSON.
 */
#include "tools/train/networks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ai/ai_clock.h"
#include "ai/book_ai.h"
#include "ai/model_files.h"

namespace xq::train {

namespace {

constexpr int F = PIECE_FEATURE_COUNT;

// Values are drawn in sequence from the caller's generator, so adding or reordering calls in the
// make functions changes the weights drawn afterwards for the same seed.
std::vector<double> uniform(AiRandom& rng, std::size_t n, double r) {
    std::vector<double> v(n);
    for (double& x : v) x = rng.uniform(-r, r);
    return v;
}

// Adam over one flat group of parameters.
struct Adam {
    // Running means of the gradient and of its square, one entry per parameter. They stay empty
    // until the first step sizes them to the group, so one Adam must keep serving the same vector.
    std::vector<double> m, v;
    // Number of finished steps. step() reads it without changing it; the training loops raise it
    // once per batch. The correction uses t + 1, so the first step divides by 1 - 0.9 = 0.1 and
    // not by zero.
    int t = 0;
    void step(std::vector<double>& w, std::vector<double>& g, double rate) {
        if (m.empty()) m.assign(w.size(), 0), v.assign(w.size(), 0);
        const double b1 = 0.9, b2 = 0.999;
        const double c1 = 1 - std::pow(b1, t + 1), c2 = 1 - std::pow(b2, t + 1);
        for (std::size_t i = 0; i < w.size(); ++i) {
            // Parameters with neither gradient nor momentum are left alone, which saves work for
            // embedding rows and moves that have not come up yet. Once a weight has momentum it
            // keeps moving, even in batches that give it no gradient.
            if (g[i] == 0 && m[i] == 0) continue;
            m[i] = b1 * m[i] + (1 - b1) * g[i];
            v[i] = b2 * v[i] + (1 - b2) * g[i] * g[i];
            // Dividing by the root of the squared mean makes the step nearly independent of the
            // gradient's size: on the first step it is about `rate`, so 0.002 for a rate of 0.002.
            // That is why the batch gradients can be summed without dividing by the batch size.
            w[i] -= rate * (m[i] / c1) / (std::sqrt(v[i] / c2) + 1e-8);
            // Cleared here so the training loops can go straight on adding the next batch.
            g[i] = 0;
        }
    }
};

// Turns logits into probabilities in place. Subtracting the maximum first makes the largest
// exponent 0, so exp cannot overflow and the sum is at least 1. The vector must not be empty,
// since the maximum is dereferenced.
void softmax(std::vector<double>& x) {
    const double mx = *std::max_element(x.begin(), x.end());
    double sum = 0;
    for (double& v : x) sum += (v = std::exp(v - mx));
    for (double& v : x) v /= sum;
}

// A power-of-two scale that maps the largest magnitude to at most `limit`.
double power_of_two_scale(const std::vector<double>& w, int limit) {
    double mx = 0;
    for (double v : w) mx = std::max(mx, std::fabs(v));
    // An all-zero array has no magnitude to take a logarithm of; any positive scale would store it
    // as zeros.
    if (mx == 0) return 1.0 / 1024;
    // Rounding the exponent up keeps the largest integer within the limit but above half of it.
    // With a maximum of 0.5 and limit 127, log2(0.5 / 127) is about -7.99, the exponent becomes
    // -7, and 0.5 is stored as 64.
    return std::ldexp(1.0, static_cast<int>(std::ceil(std::log2(mx / limit))));
}

// Returns the integers for the file and also moves the weights in memory onto the same grid, so
// the network then computes with what the file holds. At scale 1/128 a weight of 0.3 gives 38.4,
// is stored as 38 and becomes 0.296875. The scale has to be worked out before this call changes
// the weights.
nlohmann::json quantise(std::vector<double>& w, double scale) {
    nlohmann::json q = nlohmann::json::array();
    for (double& v : w) {
        const long long k = std::llround(v / scale);
        q.push_back(k);
        v = static_cast<double>(k) * scale;
    }
    return q;
}

// Six decimals, as in 0.12345678 to 0.123457. Unlike quantise() it leaves its input unchanged, so
// callers copy the values back themselves.
nlohmann::json rounded(const std::vector<double>& w) {
    nlohmann::json out = nlohmann::json::array();
    for (double v : w) out.push_back(std::round(v * 1e6) / 1e6);
    return out;
}

// A Fisher-Yates shuffle of 0..n-1. The generator carries on from one epoch to the next, so epochs
// get different orders while a run with the same seed repeats them.
std::vector<std::size_t> order(std::size_t n, AiRandom& rng) {
    std::vector<std::size_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    for (std::size_t i = n; i > 1; --i)
        std::swap(idx[i - 1], idx[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
    return idx;
}

// Samples whose gradients are added up before the weights move; the last batch of an epoch may be
// shorter.
constexpr std::size_t BATCH = 32;

}  // namespace

// The weights start random so that hidden units differ from one another; equal units would receive
// equal gradients and never separate. Biases can start at zero. The from and to tables hold 90
// squares per hidden unit, at index h * 90 + square.
ValueNet make_value_net(int hidden, std::uint64_t seed) {
    AiRandom rng(seed);
    const auto H = static_cast<std::size_t>(hidden);
    ValueNet n;
    n.hidden = hidden;
    n.embedding = uniform(rng, F * H, 0.08);
    n.hidden_bias.assign(H, 0);
    n.value_weights = uniform(rng, H, 0.1);
    n.from_w = uniform(rng, H * 90, 0.05);
    n.to_w = uniform(rng, H * 90, 0.05);
    n.from_bias.assign(90, 0);
    n.to_bias.assign(90, 0);
    return n;
}

PolicyNet make_policy_net(int hidden, int latent, std::uint64_t seed) {
    AiRandom rng(seed);
    const auto H = static_cast<std::size_t>(hidden), L = static_cast<std::size_t>(latent);
    PolicyNet n;
    n.hidden = hidden;
    n.latent = latent;
    n.embedding = uniform(rng, F * H, 0.08);
    n.hidden_bias.assign(H, 0);
    n.projection = uniform(rng, H * L, 0.3);
    // With zero move embeddings and biases all legal moves start out equally likely. Learning
    // still gets going because the random embedding and projection give a non-zero latent vector;
    // the layers below receive gradient once the move embeddings have left zero.
    n.move_embedding.assign(MOVE_INDEX_COUNT * L, 0);
    n.move_bias.assign(MOVE_INDEX_COUNT, 0);
    return n;
}

namespace {

// Embedding rows are stored one feature after another, H values each, so feature f starts at f *
// H. Summing the rows of the pieces present equals multiplying by a 0/1 input vector, without
// visiting the absent features. An empty piece list leaves tanh of the bias.
void hidden_of(const std::vector<double>& embedding, const std::vector<double>& bias, int H,
               const std::vector<int>& pieces, double* hidden) {
    for (int h = 0; h < H; ++h) hidden[h] = bias[static_cast<std::size_t>(h)];
    for (int f : pieces) {
        const double* row = embedding.data() + static_cast<std::size_t>(f) * H;
        for (int h = 0; h < H; ++h) hidden[h] += row[h];
    }
    for (int h = 0; h < H; ++h) hidden[h] = std::tanh(hidden[h]);
}

// Back through the tanh hidden layer of either network: `dhid` is the loss gradient at the
// hidden units, added into the bias and into the embedding rows of the pieces present.
void hidden_backward(const std::vector<double>& hid, const std::vector<double>& dhid,
                     const std::vector<int>& pieces, std::vector<double>& gb,
                     std::vector<double>& gE) {
    const std::size_t HS = hid.size();
    for (std::size_t h = 0; h < HS; ++h) {
        // The derivative of tanh written in terms of its output: a unit at 0.5 passes on 1 - 0.25
        // = 0.75 of its gradient. Because the inputs are 0 or 1, the same amount goes unchanged to
        // the bias and to the row of each piece.
        const double dpre = dhid[h] * (1 - hid[h] * hid[h]);
        gb[h] += dpre;
        for (int f : pieces) gE[static_cast<std::size_t>(f) * HS + h] += dpre;
    }
}

}  // namespace

void value_hidden(const ValueNet& net, const std::vector<int>& pieces, double* hidden) {
    hidden_of(net.embedding, net.hidden_bias, net.hidden, pieces, hidden);
}

double value_output(const ValueNet& net, const double* hidden) {
    double sum = net.value_bias;
    for (int h = 0; h < net.hidden; ++h)
        sum += hidden[h] * net.value_weights[static_cast<std::size_t>(h)];
    return std::tanh(sum);
}

// The prior of a move is a from part plus a to part, so moves sharing a square share weights. It
// is a raw logit that means something only in comparison with other moves of the position.
// `hidden` must come from value_hidden() for the same network.
double value_prior(const ValueNet& net, const double* hidden, int a, int b) {
    double prior =
        net.from_bias[static_cast<std::size_t>(a)] + net.to_bias[static_cast<std::size_t>(b)];
    for (int h = 0; h < net.hidden; ++h) {
        const std::size_t r = static_cast<std::size_t>(h) * 90;
        prior += hidden[h] * (net.from_w[r + static_cast<std::size_t>(a)] +
                              net.to_w[r + static_cast<std::size_t>(b)]);
    }
    return prior;
}

void policy_latent(const PolicyNet& net, const std::vector<int>& pieces, double* latent) {
    std::vector<double> hidden(static_cast<std::size_t>(net.hidden));
    hidden_of(net.embedding, net.hidden_bias, net.hidden, pieces, hidden.data());
    for (int l = 0; l < net.latent; ++l) {
        double sum = 0;
        for (int h = 0; h < net.hidden; ++h)
            sum += hidden[static_cast<std::size_t>(h)] *
                   net.projection[static_cast<std::size_t>(h * net.latent + l)];
        latent[l] = std::tanh(sum);
    }
}

// Unlike value_prior(), each from-to pair has its own row and bias. The index is from * 90 + to,
// so a move from 10 to 19 uses row 919.
double policy_prior(const PolicyNet& net, const double* latent, int a, int b) {
    const std::size_t m = static_cast<std::size_t>(a * 90 + b);
    double prior = net.move_bias[m];
    const double* row = net.move_embedding.data() + m * static_cast<std::size_t>(net.latent);
    for (int l = 0; l < net.latent; ++l) prior += latent[l] * row[l];
    return prior;
}

double train_value_net(ValueNet& net, const std::vector<NetSample>& samples,
                       const NetTrainConfig& c) {
    const int H = net.hidden;
    const auto HS = static_cast<std::size_t>(H);
    AiRandom rng(c.seed);
    // Gradient sums laid out exactly like the parameters they belong to. The value bias is a
    // single number, so it is held in a one-element vector that Adam can step.
    std::vector<double> gE(net.embedding.size(), 0), gb(HS, 0), gvw(HS, 0), gF(HS * 90, 0),
        gT(HS * 90, 0), gfb(90, 0), gtb(90, 0), gvb(1, 0), vb(1, net.value_bias);
    Adam aE, ab, avw, aF, aT, afb, atb, avb;
    std::vector<double> hid(HS), dhid(HS), logits;
    double last = 0;
    for (int epoch = 0; epoch < c.epochs; ++epoch) {
        // The last epoch runs at 0.3 of the rate to let the weights settle; with 12 epochs that is
        // the one with index 11.
        const double rate = c.rate * (epoch + 1 < c.epochs ? 1.0 : 0.3);
        double total = 0;
        const auto idx = order(samples.size(), rng);
        for (std::size_t k = 0; k < idx.size(); ++k) {
            const NetSample& s = samples[idx[k]];
            // The stepped copy in vb goes back into the network before the forward pass, which
            // reads net.value_bias.
            net.value_bias = vb[0];
            value_hidden(net, s.pieces, hid.data());
            const double v = value_output(net, hid.data());
            // The network learns a correction on top of the fitted linear evaluation, in the same
            // units. The sum becomes a win probability through a logistic curve: with an
            // eval_scale of 400, z = 400 gives about 0.73.
            const double z = s.linear + MOBILE_NNUE_VALUE_SCALE * v;
            const double p = 1.0 / (1.0 + std::exp(-z / c.eval_scale));
            total += -s.value_weight * (s.target * std::log(std::max(p, 1e-12)) +
                                        (1 - s.target) * std::log(std::max(1 - p, 1e-12)));
            // Loss gradient at the sum inside value_output()'s tanh. Cross-entropy through the
            // logistic leaves p - target; the other factors are the chain rule through eval_scale,
            // the value scale and tanh. A value_weight of 0 makes it zero, so such a position
            // teaches through its moves alone.
            const double du = s.value_weight * (p - s.target) / c.eval_scale *
                              MOBILE_NNUE_VALUE_SCALE * (1 - v * v);
            gvb[0] += du;
            for (std::size_t h = 0; h < HS; ++h) {
                gvw[h] += du * hid[h];
                // Assigned, not added, which clears the previous sample's gradient; the move part
                // below then adds its share.
                dhid[h] = du * net.value_weights[h];
            }
            if (!s.moves.empty() && c.move_weight > 0) {
                logits.resize(s.moves.size());
                for (std::size_t i = 0; i < s.moves.size(); ++i)
                    logits[i] = value_prior(net, hid.data(), s.moves[i].first, s.moves[i].second);
                softmax(logits);
                for (std::size_t i = 0; i < s.moves.size(); ++i) {
                    if (s.move_target[i] > 0)
                        total -=
                            c.move_weight * s.move_target[i] * std::log(std::max(logits[i], 1e-12));
                    // Softmax with cross-entropy gives probability minus target at each logit,
                    // provided the targets sum to 1. Two equal moves with targets 1 and 0 give
                    // -0.5 and +0.5, raising the first and lowering the second.
                    const double d = c.move_weight * (logits[i] - s.move_target[i]);
                    const auto a = static_cast<std::size_t>(s.moves[i].first);
                    const auto b = static_cast<std::size_t>(s.moves[i].second);
                    gfb[a] += d;
                    gtb[b] += d;
                    for (std::size_t h = 0; h < HS; ++h) {
                        gF[h * 90 + a] += d * hid[h];
                        gT[h * 90 + b] += d * hid[h];
                        dhid[h] += d * (net.from_w[h * 90 + a] + net.to_w[h * 90 + b]);
                    }
                }
            }
            hidden_backward(hid, dhid, s.pieces, gb, gE);
            // Weights stay fixed within a batch, so its samples are all differentiated at the same
            // point. The second condition steps the short batch at the end of an epoch: 70 samples
            // make batches of 32, 32 and 6.
            if ((k + 1) % BATCH == 0 || k + 1 == idx.size()) {
                aE.step(net.embedding, gE, rate);
                ab.step(net.hidden_bias, gb, rate);
                avw.step(net.value_weights, gvw, rate);
                aF.step(net.from_w, gF, rate);
                aT.step(net.to_w, gT, rate);
                afb.step(net.from_bias, gfb, rate);
                atb.step(net.to_bias, gtb, rate);
                avb.step(vb, gvb, rate);
                // Raised after the steps, together, so that all groups use the same bias
                // correction.
                for (Adam* a : {&aE, &ab, &avw, &aF, &aT, &afb, &atb, &avb}) ++a->t;
            }
        }
        // Picks up the epoch's final step, which no later forward pass would otherwise copy back.
        net.value_bias = vb[0];
        // The losses were gathered while the weights were still changing, so this is a running
        // mean over the epoch and not a score of the finished network.
        last = total / static_cast<double>(samples.size());
    }
    return last;
}

double train_policy_net(PolicyNet& net, const std::vector<NetSample>& samples,
                        const NetTrainConfig& c) {
    const auto HS = static_cast<std::size_t>(net.hidden), LS = static_cast<std::size_t>(net.latent);
    AiRandom rng(c.seed + 1);
    std::vector<double> gE(net.embedding.size(), 0), gb(HS, 0), gP(HS * LS, 0),
        gM(net.move_embedding.size(), 0), gmb(MOVE_INDEX_COUNT, 0);
    Adam aE, ab, aP, aM, amb;
    std::vector<double> hid(HS), lat(LS), dlat(LS), dhid(HS), logits;
    double last = 0;
    for (int epoch = 0; epoch < c.epochs; ++epoch) {
        const double rate = c.rate * (epoch + 1 < c.epochs ? 1.0 : 0.3);
        double total = 0;
        const auto idx = order(samples.size(), rng);
        for (std::size_t k = 0; k < idx.size(); ++k) {
            const NetSample& s = samples[idx[k]];
            if (s.moves.empty()) continue;
            hidden_of(net.embedding, net.hidden_bias, net.hidden, s.pieces, hid.data());
            // Same arithmetic as policy_latent(), kept inline because the backward pass also needs
            // the hidden units.
            for (std::size_t l = 0; l < LS; ++l) {
                double sum = 0;
                for (std::size_t h = 0; h < HS; ++h) sum += hid[h] * net.projection[h * LS + l];
                lat[l] = std::tanh(sum);
            }
            logits.resize(s.moves.size());
            for (std::size_t i = 0; i < s.moves.size(); ++i)
                logits[i] = policy_prior(net, lat.data(), s.moves[i].first, s.moves[i].second);
            softmax(logits);
            std::fill(dlat.begin(), dlat.end(), 0.0);
            for (std::size_t i = 0; i < s.moves.size(); ++i) {
                if (s.move_target[i] > 0)
                    total -= s.move_target[i] * std::log(std::max(logits[i], 1e-12));
                const double d = logits[i] - s.move_target[i];
                const auto m = static_cast<std::size_t>(s.moves[i].first * 90 + s.moves[i].second);
                gmb[m] += d;
                for (std::size_t l = 0; l < LS; ++l) {
                    gM[m * LS + l] += d * lat[l];
                    dlat[l] += d * net.move_embedding[m * LS + l];
                }
            }
            // Both dlat and dhid are built up by addition, so they must start from zero for each
            // sample.
            std::fill(dhid.begin(), dhid.end(), 0.0);
            for (std::size_t l = 0; l < LS; ++l) {
                const double dpre = dlat[l] * (1 - lat[l] * lat[l]);
                for (std::size_t h = 0; h < HS; ++h) {
                    gP[h * LS + l] += dpre * hid[h];
                    dhid[h] += dpre * net.projection[h * LS + l];
                }
            }
            hidden_backward(hid, dhid, s.pieces, gb, gE);
            if ((k + 1) % BATCH == 0 || k + 1 == idx.size()) {
                aE.step(net.embedding, gE, rate);
                ab.step(net.hidden_bias, gb, rate);
                aP.step(net.projection, gP, rate);
                aM.step(net.move_embedding, gM, rate);
                amb.step(net.move_bias, gmb, rate);
                for (Adam* a : {&aE, &ab, &aP, &aM, &amb}) ++a->t;
            }
        }
        last = total / static_cast<double>(samples.size());
    }
    return last;
}

// Changes the network as well as building the JSON, so a caller that measures the network
// afterwards measures the rounded one. Each array gets its own scale, except that the hidden bias
// shares the embedding's.
nlohmann::json quantise_value_net(ValueNet& net, double policy_score_scale) {
    nlohmann::json j;
    j["format"] = 1;
    j["hidden_count"] = net.hidden;
    const double es = power_of_two_scale(net.embedding, 255);
    j["embedding_q"] = quantise(net.embedding, es);
    j["embedding_scale"] = es;
    // Biases on the embedding's grid: every hidden sum is then an exact multiple of the
    // scale, whatever order the pieces are added in.
    j["hidden_bias"] = quantise(net.hidden_bias, es);
    // quantise() returned integers, but this field holds real values, so they are scaled back. A
    // bias of 0.1 on a grid of 1/1024 becomes 102 and is written as 0.099609375, which a double
    // holds exactly.
    for (auto& v : j["hidden_bias"]) v = v.get<long long>() * es;
    j["value_weights"] = rounded(net.value_weights);
    // Copied from the JSON so that memory and file hold the same rounded values.
    for (std::size_t h = 0; h < net.value_weights.size(); ++h)
        net.value_weights[h] = j["value_weights"][h].get<double>();
    net.value_bias = std::round(net.value_bias * 1e6) / 1e6;
    j["value_bias"] = net.value_bias;
    j["value_enabled"] = true;
    const double fs = power_of_two_scale(net.from_w, 127);
    const double ts = power_of_two_scale(net.to_w, 127);
    j["from_q"] = quantise(net.from_w, fs);
    j["from_scale"] = fs;
    j["to_q"] = quantise(net.to_w, ts);
    j["to_scale"] = ts;
    j["from_bias"] = rounded(net.from_bias);
    j["to_bias"] = rounded(net.to_bias);
    for (std::size_t i = 0; i < 90; ++i) {
        net.from_bias[i] = j["from_bias"][i].get<double>();
        net.to_bias[i] = j["to_bias"][i].get<double>();
    }
    j["policy_score_scale"] = policy_score_scale;
    return j;
}

// Follows quantise_value_net(), with the projection and the move embeddings on grids of their own
// and the move biases as rounded decimals.
nlohmann::json quantise_policy_net(PolicyNet& net, double policy_score_scale) {
    nlohmann::json j;
    j["format"] = 1;
    j["hidden_count"] = net.hidden;
    j["latent_count"] = net.latent;
    const double es = power_of_two_scale(net.embedding, 255);
    j["embedding_q"] = quantise(net.embedding, es);
    j["embedding_scale"] = es;
    j["hidden_bias"] = quantise(net.hidden_bias, es);
    for (auto& v : j["hidden_bias"]) v = v.get<long long>() * es;
    const double ps = power_of_two_scale(net.projection, 127);
    j["projection_q"] = quantise(net.projection, ps);
    j["projection_scale"] = ps;
    const double ms = power_of_two_scale(net.move_embedding, 127);
    j["move_embedding_q"] = quantise(net.move_embedding, ms);
    j["move_embedding_scale"] = ms;
    j["move_bias"] = rounded(net.move_bias);
    for (std::size_t i = 0; i < net.move_bias.size(); ++i)
        net.move_bias[i] = j["move_bias"][i].get<double>();
    j["policy_score_scale"] = policy_score_scale;
    return j;
}

}  // namespace xq::train
